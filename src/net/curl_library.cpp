/*
 * Loads libcurl at run time and hands out a table of its functions. LoadCurlLibrary runs Load
 * once; Load opens the shared library, fills the table name by name through Find and then
 * initialises libcurl. The outcome, good or bad, stays in one static record that later calls read,
 * so a failed load is not tried again.
 */
#include "net/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace veltrane {
namespace {

// The library's file: its name for the run-time loader, the one the package depends on.
constexpr const char* kLibraryFile = VELTRANE_CURL_LIBRARY;

// Functions may be only partly filled while Ok is false, so its address is given out only once Ok
// is set.
struct Loaded {
  CurlLibrary Functions;
  bool Ok = false;
  std::string Error;
};

// Sets `function` to the library's `name`; false when the library lacks it.
template <typename Function>
bool Find(void* library, const char* name, Function& function, std::string& error) {
  // The type comes from the field passed in; nothing checks that `name` and the field belong
  // together.
  function = reinterpret_cast<Function>(::dlsym(library, name));
  if (function == nullptr) error = std::string(kLibraryFile) + " has no " + name;
  return function != nullptr;
}

void Load(Loaded& loaded) {
  // Kept loaded to the end of the process: transports may be made again.
  void* library = ::dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // dlerror forgets its message once it is read, so it is called once and the result kept.
    const char* why = ::dlerror();
    loaded.Error = std::string("cannot load ") + kLibraryFile + (why != nullptr ? ": " : "") +
                   (why != nullptr ? why : "");
    return;
  }
  CurlLibrary& f = loaded.Functions;
  std::string& e = loaded.Error;
  // The chain stops at the first function not found: the error names that one, and the fields
  // after it stay null.
  const bool all = Find(library, "curl_global_init", f.GlobalInit, e) &&
                   Find(library, "curl_multi_init", f.MultiInit, e) &&
                   Find(library, "curl_multi_setopt", f.MultiSetopt, e) &&
                   Find(library, "curl_multi_cleanup", f.MultiCleanup, e) &&
                   Find(library, "curl_multi_add_handle", f.MultiAddHandle, e) &&
                   Find(library, "curl_multi_remove_handle", f.MultiRemoveHandle, e) &&
                   Find(library, "curl_multi_perform", f.MultiPerform, e) &&
                   Find(library, "curl_multi_poll", f.MultiPoll, e) &&
                   Find(library, "curl_multi_info_read", f.MultiInfoRead, e) &&
                   Find(library, "curl_easy_init", f.EasyInit, e) &&
                   Find(library, "curl_easy_setopt", f.EasySetopt, e) &&
                   Find(library, "curl_easy_getinfo", f.EasyGetinfo, e) &&
                   Find(library, "curl_easy_cleanup", f.EasyCleanup, e) &&
                   Find(library, "curl_easy_strerror", f.EasyStrerror, e);
  if (!all) return;
  const CURLcode init = f.GlobalInit(CURL_GLOBAL_DEFAULT);
  if (init != CURLE_OK) {
    e = std::string(kLibraryFile) + " does not start: " + f.EasyStrerror(init);
    return;
  }
  loaded.Ok = true;
}

}  // namespace

const CurlLibrary* LoadCurlLibrary(std::string& error) {
  static Loaded loaded;
  static std::once_flag once;
  // Threads that arrive during the first call wait here until Load has returned; afterwards
  // `loaded` is only read.
  std::call_once(once, [] { Load(loaded); });
  error = loaded.Error;
  return loaded.Ok ? &loaded.Functions : nullptr;
}

}  // namespace veltrane
