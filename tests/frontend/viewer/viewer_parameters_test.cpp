/*
 * Exercises the viewer's parameter form as plain data, without opening a dialog. Settings flow
 * into the form through From, Click applies the rules that tie the boxes together after a toggle,
 * and Accept writes the form back only when the line length text passes. ViewerOptionFlags then
 * turns the stored settings into engine option bits. The helpers pack the five boxes into one
 * value so that a test can compare a whole state at once, and each test builds its own form and
 * settings.
 */
#include "frontend/viewer/viewer_parameters.h"

#include <gtest/gtest.h>

#include "dravlinw.h"

namespace dravlin::frontend {
namespace {

// The boxes are filled by position throughout the tests, so the member order matters: {false,
// true, true, false, false} means header and maximum header checked, the rest clear. The defaulted
// comparison lets EXPECT_EQ check all five together.
struct Boxes {
    bool message, header, maxHeader, messageMap, wrap;
    bool operator==(const Boxes&) const = default;
};

Boxes BoxesOf(const ViewerParamForm& form) {
    return {form.message, form.header, form.maxHeader, form.messageMap, form.wrap};
}

ViewerParamForm FormWith(const Boxes& boxes) {
    ViewerParamForm form;
    // A length that Accept takes; the tests that call Accept put their own text here.
    form.lineLengthText = "80";
    form.message = boxes.message;
    form.header = boxes.header;
    form.maxHeader = boxes.maxHeader;
    form.messageMap = boxes.messageMap;
    form.wrap = boxes.wrap;
    return form;
}

// Clicks the way the dialog does: the box toggles itself, then its rule runs.
void ClickBox(ViewerParamForm& form, int id) {
    bool* box = form.CheckBox(id);
    // A failed ASSERT leaves only this helper, not the calling test, but it does keep the null
    // pointer from being dereferenced below.
    ASSERT_NE(box, nullptr) << id;
    *box = !*box;
    form.Click(id);
}

TEST(ViewerOptionFlags, AlwaysViewerAndAnsiPlusTheViewersOwnChoices) {
    AppSettings settings;
    settings.viewerHeader = 0;
    settings.viewerMessage = 0;
    settings.viewerMaxHeader = 0;
    settings.viewerMessageMap = 0;
    settings.viewerWrap = 0;
    EXPECT_EQ(ViewerOptionFlags(settings), OPT_VIEWER | OPT_ANSI);

    settings.viewerMessageMap = 1;
    EXPECT_EQ(ViewerOptionFlags(settings), OPT_VIEWER | OPT_ANSI | OPT_MSGMAP);

    settings.viewerMessageMap = 0;
    // The map is off here and the other four are on, so together with the step above each of the
    // five choices is seen to set its own bit.
    settings.viewerHeader = settings.viewerMessage = settings.viewerMaxHeader = settings.viewerWrap = 1;
    EXPECT_EQ(ViewerOptionFlags(settings),
              OPT_VIEWER | OPT_ANSI | OPT_HEADER | OPT_MESSAGE | OPT_MAXHEADER | OPT_WRAP);

    // The main dialog's conversion choices never reach the viewer.
    settings.databaseExport = 1;
    settings.append = 1;
    // A character set other than the default must not take OPT_ANSI away, which the last check of
    // this test confirms.
    settings.characterSet = 2;
    EXPECT_EQ(ViewerOptionFlags(settings) & (OPT_DATABASE | OPT_APPEND), 0u);
    EXPECT_NE(ViewerOptionFlags(settings) & OPT_ANSI, 0u);
}

TEST(ViewerParamForm, OpensOnTheSettings) {
    AppSettings settings;
    settings.viewerLineLength = 132;
    settings.viewerFixedFont = 1;
    settings.viewerMessage = 0;
    settings.viewerHeader = 1;
    settings.viewerMaxHeader = 1;
    settings.viewerMessageMap = 0;
    settings.viewerWrap = 0;
    const ViewerParamForm form = ViewerParamForm::From(settings);
    EXPECT_EQ(form.lineLengthText, "132");
    EXPECT_TRUE(form.fixedFont);
    EXPECT_EQ(BoxesOf(form), (Boxes{false, true, true, false, false}));
    EXPECT_FALSE(form.LineLengthEnabled());

    // Shown as the signed number it is stored as.
    settings.viewerLineLength = -3;
    EXPECT_EQ(ViewerParamForm::From(settings).lineLengthText, "-3");
}

TEST(ViewerParamForm, ClickRules) {
    struct Case {
        const char* what;
        Boxes before;
        int click;
        Boxes after;
    };
    // Each row gives the state before, the one box clicked and the full state after, so an
    // unwanted change to another box fails too. For maximum header on, the toggle sets that box,
    // then Click clears the map and checks the header: {false, false, false, true, false} becomes
    // {false, true, true, false, false}.
    const Case cases[] = {
        {"message on clears the map", {false, false, false, true, true}, kParamViewerMessage,
         {true, false, false, false, true}},
        {"message off keeps the rest", {true, true, true, false, true}, kParamViewerMessage,
         {false, true, true, false, true}},
        {"header on clears the map", {false, false, false, true, true}, kParamViewerHeader,
         {false, true, false, false, true}},
        {"header off clears maximum header", {true, true, true, false, true}, kParamViewerHeader,
         {true, false, false, false, true}},
        {"maximum header on clears the map and checks the header", {false, false, false, true, false},
         kParamViewerMaxHeader, {false, true, true, false, false}},
        {"maximum header off keeps the header", {true, true, true, false, true}, kParamViewerMaxHeader,
         {true, true, false, false, true}},
        {"map on clears message and both headers", {true, true, true, false, true}, kParamViewerMessageMap,
         {false, false, false, true, true}},
        {"map off changes nothing else", {false, false, false, true, true}, kParamViewerMessageMap,
         {false, false, false, false, true}},
        {"wrap off changes no other box", {true, true, false, false, true}, kParamViewerWrap,
         {true, true, false, false, false}},
    };
    for (const Case& c : cases) {
        ViewerParamForm form = FormWith(c.before);
        ClickBox(form, c.click);
        EXPECT_EQ(BoxesOf(form), c.after) << c.what;
    }
}

// The rules keep no memory: the map clears message and header, and when maximum header later
// clears the map, the header comes back because that rule checks it, while message stays off.
TEST(ViewerParamForm, MapThenMaximumHeader) {
    ViewerParamForm form = FormWith({true, true, false, false, true});
    ClickBox(form, kParamViewerMessageMap);
    EXPECT_EQ(BoxesOf(form), (Boxes{false, false, false, true, true}));
    ClickBox(form, kParamViewerMaxHeader);
    EXPECT_EQ(BoxesOf(form), (Boxes{false, true, true, false, true}));
}

TEST(ViewerParamForm, WrapEnablesTheLineLength) {
    ViewerParamForm form = FormWith({true, true, false, false, true});
    EXPECT_TRUE(form.LineLengthEnabled());
    ClickBox(form, kParamViewerWrap);
    EXPECT_FALSE(form.LineLengthEnabled());
    ClickBox(form, kParamViewerWrap);
    EXPECT_TRUE(form.LineLengthEnabled());
}

TEST(ViewerParamForm, OnlyCheckBoxesHaveAState) {
    ViewerParamForm form;
    // The line length field, the two font choices and the unknown ids 1 and 0 have no bool behind
    // them, so callers must be ready for null.
    for (int id : {kParamViewerLineLength, kParamViewerFixedFont, kParamViewerVariableFont, 1, 0}) {
        EXPECT_EQ(form.CheckBox(id), nullptr) << id;
    }
}

TEST(ViewerParamForm, AcceptChecksTheLineLengthWithOrWithoutWrap) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // Both ends of the range are covered: 65 and 255 pass, 64 and 256 do not. The text must also
    // be a plain number, so an empty field, a minus sign or the letter O in "8O" is refused.
    const Case cases[] = {
        {"65", true}, {"255", true}, {"80", true}, {"064", false}, {"64", false}, {"256", false},
        {"0", false}, {"", false},   {"8O", false}, {"-80", false}, {"99999", false},
    };
    // Turning wrap off disables the line length field, yet its text is still checked, so a bad
    // length blocks Accept in both rounds.
    for (bool wrap : {true, false}) {
        for (const Case& c : cases) {
            AppSettings settings;
            settings.viewerLineLength = 100;
            // Message off, map on and the fixed font all differ from the default settings, so a
            // refused form that stored even one of them would show in the checks below.
            ViewerParamForm form = FormWith({false, false, false, true, wrap});
            form.fixedFont = true;
            form.lineLengthText = c.text;
            EXPECT_EQ(form.Accept(settings), c.accepted) << c.text << " wrap " << wrap;
            if (c.accepted) {
                EXPECT_EQ(settings.viewerLineLength, std::stoi(c.text));
                EXPECT_EQ(settings.viewerFixedFont, 1);
                EXPECT_EQ(settings.viewerMessageMap, 1);
                EXPECT_EQ(settings.viewerMessage, 0);
                EXPECT_EQ(settings.viewerHeader, 0);
                EXPECT_EQ(settings.viewerWrap, wrap ? 1 : 0);
            } else {
                // Nothing is stored.
                EXPECT_EQ(settings.viewerLineLength, 100) << c.text;
                EXPECT_EQ(settings.viewerFixedFont, 0) << c.text;
                EXPECT_EQ(settings.viewerMessageMap, 0) << c.text;
                EXPECT_EQ(settings.viewerMessage, 1) << c.text;
            }
        }
    }
}

TEST(ViewerParamForm, AcceptStoresEveryBox) {
    AppSettings settings;
    ViewerParamForm form = FormWith({true, true, true, false, false});
    form.fixedFont = false;
    form.lineLengthText = "72";
    // Stops here on refusal, since every later check reads what Accept stored.
    ASSERT_TRUE(form.Accept(settings));
    EXPECT_EQ(settings.viewerLineLength, 72);
    EXPECT_EQ(settings.viewerFixedFont, 0);
    EXPECT_EQ(settings.viewerMessage, 1);
    EXPECT_EQ(settings.viewerHeader, 1);
    EXPECT_EQ(settings.viewerMaxHeader, 1);
    EXPECT_EQ(settings.viewerMessageMap, 0);
    EXPECT_EQ(settings.viewerWrap, 0);
    // Follows the stored boxes one step further into the engine's options: with map and wrap off,
    // neither of their bits appears.
    EXPECT_EQ(ViewerOptionFlags(settings), OPT_VIEWER | OPT_ANSI | OPT_HEADER | OPT_MESSAGE | OPT_MAXHEADER);
}

}  // namespace
}  // namespace dravlin::frontend
