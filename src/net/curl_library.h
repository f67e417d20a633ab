#pragma once

#include <curl/curl.h>

#include <string>

namespace veltrane {

// The functions of libcurl the curl transport calls, found in the library when the
// first transport is made: a run that checks no offsite address never loads
// libcurl, nor the TLS, HTTP/2 and name libraries it brings, and spends nothing at
// its start on their symbols.
struct CurlLibrary {
  decltype(&curl_global_init) GlobalInit = nullptr;
  decltype(&curl_multi_init) MultiInit = nullptr;
  decltype(&curl_multi_setopt) MultiSetopt = nullptr;
  decltype(&curl_multi_cleanup) MultiCleanup = nullptr;
  decltype(&curl_multi_add_handle) MultiAddHandle = nullptr;
  decltype(&curl_multi_remove_handle) MultiRemoveHandle = nullptr;
  decltype(&curl_multi_perform) MultiPerform = nullptr;
  decltype(&curl_multi_poll) MultiPoll = nullptr;
  decltype(&curl_multi_info_read) MultiInfoRead = nullptr;
  decltype(&curl_easy_init) EasyInit = nullptr;
  decltype(&curl_easy_setopt) EasySetopt = nullptr;
  decltype(&curl_easy_getinfo) EasyGetinfo = nullptr;
  decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
  decltype(&curl_easy_strerror) EasyStrerror = nullptr;
};

// libcurl, loaded and initialised once for the process (curl_global_init); null when it
// cannot be loaded or lacks a function, `error` then saying why, the same each time.
const CurlLibrary* LoadCurlLibrary(std::string& error);

}  // namespace veltrane
