// The report texts of "Extraversion/Introversion": none said twice, and none
// uses a pole word of the summary as a word about the person. Which blocks
// and questions its script reads is held in the evaluation's content test.
#include <gtest/gtest.h>

#include "tests/support/content_source.h"

namespace zor::testing {
namespace {

TEST(ExtintContent, TextsSayNothingTwiceAndUseNoPoleWord) {
  const TestContent& extint = Content("EXTINT");
  ExpectReadCleanly(extint);
  ExpectQuestionsInFileOrder(extint, 191, 5);
  ExpectNoParagraphTwice(extint);
  ExpectNoPoleWord(extint, {"inaktiv", "aktiv", "beherrscht", "impulsiv", "vorsichtig", "risikobereit",
                            "einzelgängerisch", "gesellig", "gehemmt", "ausdrucksfähig", "handelnd", "denkend",
                            "unverantwortlich", "verantwortlich"});
}

}  // namespace
}  // namespace zor::testing
