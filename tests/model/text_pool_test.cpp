#include "model/text_pool.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace veltrane {
namespace {

// Shared or staged and then settled, a text is kept once: equal texts get one
// reference, different ones different references, each reading back as given (cut at
// 255 bytes), across the pool's growth and its 1 MB chunks.
TEST(TextPool, EachDistinctTextIsKeptOnceWhetherSharedOrStaged) {
  TextPool pool;
  std::mt19937 random(2929);
  std::map<std::string, TextPool::Ref> kept;
  std::vector<std::string> texts;
  // 12,000 texts of 0 to 300 bytes: more than one chunk, many repeats.
  for (int i = 0; i < 12000; ++i) {
    if (!texts.empty() && random() % 3 == 0) {
      texts.push_back(texts[random() % texts.size()]);
      continue;
    }
    std::string text(random() % 301, 'a');
    for (char& c : text) c = static_cast<char>(random() % 4 == 0 ? random() % 256 : 'a' + i % 7);
    texts.push_back(text);
  }
  std::vector<TextPool::Ref> refs(TextPool::kStageTexts);
  std::vector<std::uint32_t*> staged;
  std::vector<std::string> staged_texts;
  const auto settle = [&] {
    pool.Settle(staged.data(), staged.size());
    for (std::size_t i = 0; i < staged.size(); ++i) {
      const std::string& text = staged_texts[i];
      EXPECT_EQ(pool.View(*staged[i]), text.substr(0, 255));
      const auto [at, added] = kept.emplace(text.substr(0, 255), *staged[i]);
      EXPECT_EQ(at->second, *staged[i]) << "one reference for one text";
    }
    staged.clear();
    staged_texts.clear();
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i];
    if (i % 2 == 0) {
      const TextPool::Ref ref = pool.Share(text);
      EXPECT_EQ(pool.View(ref), text.substr(0, 255));
      const auto [at, added] = kept.emplace(text.substr(0, 255), ref);
      EXPECT_EQ(at->second, ref) << "one reference for one text";
      continue;
    }
    const TextPool::Ref ref = pool.Stage(text);
    EXPECT_EQ(pool.View(ref), text.substr(0, 255)) << "readable while staged";
    if (ref == 0) continue;  // the empty text is shared at once
    refs[staged.size()] = ref;
    staged.push_back(&refs[staged.size()]);
    staged_texts.push_back(text);
    if (pool.StageFull()) settle();
  }
  settle();
  EXPECT_EQ(pool.Size() + 1, kept.size()) << "the empty text is not counted";
  std::map<TextPool::Ref, std::string> by_ref;
  for (const auto& [text, ref] : kept) {
    EXPECT_TRUE(by_ref.emplace(ref, text).second) << "different texts, different references";
    EXPECT_EQ(pool.View(ref), text);
  }
}

// The mark of a text is one byte for every reference to it: a staged text's mark joins
// the shared text's when it is settled, and a new text starts at 0.
TEST(TextPool, AMarkBelongsToTheTextAndSurvivesItsSettling) {
  TextPool pool;
  const TextPool::Ref kept = pool.Share("page.htm");
  pool.Mark(kept) = 1;
  TextPool::Ref refs[3] = {pool.Stage("page.htm"), pool.Stage("new.htm"), pool.Stage("new.htm")};
  EXPECT_EQ(pool.Mark(refs[0]), 0) << "a staged text has a mark of its own";
  pool.Mark(refs[0]) = 2;
  pool.Mark(refs[2]) = 4;
  std::uint32_t* staged[3] = {&refs[0], &refs[1], &refs[2]};
  pool.Settle(staged, 3);
  EXPECT_EQ(refs[0], kept);
  EXPECT_EQ(pool.Mark(kept), 3);
  EXPECT_EQ(refs[1], refs[2]) << "staged twice in one batch, kept once";
  EXPECT_EQ(pool.Mark(refs[1]), 4);
  EXPECT_EQ(pool.Mark(pool.Share("other.htm")), 0);
}

// A text's mark is found without keeping the text: none for a text never kept, nor for
// one only staged until it is settled; the empty text's is always there.
TEST(TextPool, AMarkIsFoundOnlyForAKeptText) {
  TextPool pool;
  const TextPool::Ref kept = pool.Share("page.htm");
  EXPECT_EQ(pool.MarkIfKept("page.htm"), &pool.Mark(kept));
  EXPECT_EQ(pool.MarkIfKept("page.ht"), nullptr);
  EXPECT_EQ(pool.MarkIfKept("page.html"), nullptr);
  TextPool::Ref ref = pool.Stage("new.htm");
  EXPECT_EQ(pool.MarkIfKept("new.htm"), nullptr) << "staged, not yet kept";
  std::uint32_t* staged[1] = {&ref};
  pool.Settle(staged, 1);
  EXPECT_EQ(pool.MarkIfKept("new.htm"), &pool.Mark(ref));
  EXPECT_EQ(pool.MarkIfKept(""), &pool.Mark(0));
  EXPECT_EQ(pool.MarkIfKept(std::string(300, 'x')), pool.MarkIfKept(std::string(255, 'x')))
      << "a text is cut at 255 bytes";
  EXPECT_EQ(pool.Size(), 2u) << "looking for a text keeps nothing";
}

}  // namespace
}  // namespace veltrane
