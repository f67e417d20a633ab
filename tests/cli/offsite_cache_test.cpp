/*
 * Round-trips the offsite cache through a real file and checks what reading does when the file is
 * absent or holds something else. Each test that reads makes its own TempFile, so no test sees
 * another's file, and the missing-file test relies on that directory starting without a
 * cache.json. Reading and writing both report through a bool and an error string, and a refused
 * read must leave the cache empty and the file unchanged.
 */
#include "cli/offsite_cache.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "common/scratch_directory.h"

namespace veltrane {
namespace {

// A file name in a directory of its own, removed at the end.
class TempFile {
 public:
  std::string Name() const { return dir_.Path("cache.json"); }
  void Write(const std::string& text) const { dir_.Write("cache.json", text); }
  std::string Read() const { return dir_.Read("cache.json"); }

 private:
  testing::ScratchDirectory dir_{"veltrane-cache"};
};

TEST(OffsiteCache, WhatIsWrittenIsReadBack) {
  TempFile file;
  OffsiteCache cache;
  OffsiteResult moved;
  moved.Kind = OffsiteKind::Redirected;
  moved.Status = 200;
  // The quotes inside the address must be escaped in the JSON file and come back unescaped, or the
  // comparison after the read fails.
  moved.FinalUrl = "https://b.test/\"new\"";
  moved.Permanent = true;
  cache["http://a.test/old"] = {moved, 1700000000};
  OffsiteResult ok;
  ok.Kind = OffsiteKind::Ok;
  ok.Status = 204;
  cache["http://a.test/ok"] = {ok, 1700000001};
  std::string error;
  ASSERT_TRUE(WriteOffsiteCache(file.Name(), cache, error)) << error;
  OffsiteCache read;
  ASSERT_TRUE(ReadOffsiteCache(file.Name(), read, error)) << error;
  ASSERT_EQ(read.size(), 2u);
  const CachedAnswer& answer = read.at("http://a.test/old");
  EXPECT_EQ(answer.Result.Kind, OffsiteKind::Redirected);
  EXPECT_EQ(answer.Result.FinalUrl, "https://b.test/\"new\"");
  EXPECT_TRUE(answer.Result.Permanent);
  // Cached is not set on the result stored above; an answer that comes back from the file is
  // expected to carry it.
  EXPECT_TRUE(answer.Result.Cached);
  EXPECT_EQ(answer.CheckedAt, 1700000000);
  EXPECT_EQ(read.at("http://a.test/ok").Result.Status, 204);
}

TEST(OffsiteCache, NoFileIsAnEmptyCache) {
  TempFile file;
  OffsiteCache cache;
  std::string error;
  EXPECT_TRUE(ReadOffsiteCache(file.Name(), cache, error));
  EXPECT_TRUE(cache.empty());
}

TEST(OffsiteCache, AFileThatIsNoCacheIsRefused) {
  // The cases break at different depths: nothing to parse, another format's name, no format at
  // all, JSON that stops inside an entry, a complete entry of kind broken, and text after a
  // complete object. All must give the same message.
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"empty", ""},
      {"a-map", "{\"format\": \"veltrane-map 1\", \"nodes\": []}"},
      {"no-format", "{\"addresses\": []}"},
      {"cut", "{\"format\": \"veltrane-map offsite cache 1\", \"addresses\": [{\"url\":"},
      {"broken-kept",
       "{\"format\": \"veltrane-map offsite cache 1\", \"addresses\": [{\"url\": \"http://a/\", "
       "\"kind\": \"broken\"}]}"},
      {"text-after", "{\"format\": \"veltrane-map offsite cache 1\"} x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file;
    file.Write(c.text);
    OffsiteCache cache;
    std::string error;
    EXPECT_FALSE(ReadOffsiteCache(file.Name(), cache, error));
    EXPECT_EQ(error, file.Name() + " is not an offsite cache of veltrane-map");
    EXPECT_TRUE(cache.empty());
    EXPECT_EQ(file.Read(), c.text) << "the file is left as it was";
  }
}

TEST(OffsiteCache, AFailedWriteSaysWhy) {
  OffsiteCache cache;
  std::string error;
  EXPECT_FALSE(WriteOffsiteCache("/nonexistent-directory/cache.json", cache, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace veltrane
