/*
 * Runs the upper, lower and title conversions over UTF-8 text in several scripts, then over
 * malformed bytes, which must come out unchanged while the letters around them are still
 * converted.
 */
#include "services/TextCase.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCase, ChangesTheCaseOfEveryScript) {
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
        const char* title;
    };
    for (const Case& c : {
             // Title case raises the first character of the whole text, not of each word, and
             // lowers the rest. A leading digit takes that place, so "3 ships" stays as it is.
             Case{"NEW GAME", "NEW GAME", "new game", "New game"},
             Case{"new Game", "NEW GAME", "new game", "New game"},
             Case{"НОВАЯ ИГРА", "НОВАЯ ИГРА", "новая игра", "Новая игра"},
             Case{"ёлка", "ЁЛКА", "ёлка", "Ёлка"},
             Case{"ÉTÉ À PARIS", "ÉTÉ À PARIS", "été à paris", "Été à paris"},
             Case{"Ωμέγα", "ΩΜΈΓΑ", "ωμέγα", "Ωμέγα"},
             Case{"x3 Score", "X3 SCORE", "x3 score", "X3 score"},
             Case{"3 ships", "3 SHIPS", "3 ships", "3 ships"},
             Case{"开始游戏", "开始游戏", "开始游戏", "开始游戏"},
             Case{"", "", "", ""},
         }) {
        EXPECT_EQ(TextCase::upper(c.text), c.upper) << c.text;
        EXPECT_EQ(TextCase::lower(c.text), c.lower) << c.text;
        EXPECT_EQ(TextCase::title(c.text), c.title) << c.text;
    }
}

TEST(TextCase, BytesThatAreNotUtf8PassThrough) {
    // 0xff is never valid, 0xd0 lacks its second byte and 0xe2 0x82 its third. The literals are
    // split because a following b or c would be read as part of the hex escape.
    const std::string broken = std::string("A\xff") + "b\xd0" + "c\xe2\x82";
    EXPECT_EQ(TextCase::upper(broken), std::string("A\xff") + "B\xd0" + "C\xe2\x82");
    EXPECT_EQ(TextCase::lower(broken), std::string("a\xff") + "b\xd0" + "c\xe2\x82");
    // An over-long encoding of "/" is not decoded into one.
    EXPECT_EQ(TextCase::upper("\xc0\xaf"), "\xc0\xaf");
    // The bad byte counts as the first character, so the "a" after it is not raised.
    EXPECT_EQ(TextCase::title("\xff"
                              "abc"),
              "\xff"
              "abc");
}

}  // namespace
