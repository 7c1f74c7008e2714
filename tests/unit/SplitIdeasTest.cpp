// Answers of the AI providers: the generated text taken out of the JSON, whatever its shape,
// and cut into single ideas.

#include "ideas/AIAnswer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Ideas(const char* utf8) {
    std::vector<std::string> out;
    for (const wxString& idea : SplitIdeas(wxString::FromUTF8(utf8)))
        out.push_back(idea.utf8_string());
    return out;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(SplitIdeas, CutsLinesSentencesAndListMarkersButKeepsNumbersThatBelongToTheIdea) {
    const struct {
        const char* text;
        Texts ideas;
    } cases[] = {
        {"Beach trip\nMountain hike\nCity tour", {"Beach trip", "Mountain hike", "City tour"}},
        {"1. Beach trip", {"Beach trip"}},
        {"- Beach trip.", {"Beach trip."}},
        {"* Beach trip", {"Beach trip"}},
        {"Beach trip; mountain hike", {"Beach trip", "mountain hike"}},
        {"Visit Rome. Visit Paris. Visit Oslo.", {"Visit Rome.", "Visit Paris.", "Visit Oslo."}},
        {"What now? Stay home", {"What now?", "Stay home"}},
        // Numbers that are part of the idea stay whole.
        {"3D printing workshops.", {"3D printing workshops."}},
        {"24-hour hackathon.", {"24-hour hackathon."}},
        {"3.5 million visitors", {"3.5 million visitors"}},
        {"2. 3D printing workshops.\n10) 24-hour hackathon.",
         {"3D printing workshops.", "24-hour hackathon."}},
        {"Prices from 5.99. Cheap!", {"Prices from 5.99.", "Cheap!"}},
        // Bullets, dashes between ideas, list numbers without a blank, blank lines.
        {"\xE2\x80\xA2 Idée un \xE2\x80\xA2 Idée deux", {"Idée un", "Idée deux"}},
        {"Sun - sea - sand", {"Sun", "sea", "sand"}},
        {"1.Beach trip\n2)Mountain hike\n\n   \n3.", {"Beach trip", "Mountain hike"}},
        {"Wait... what?! Really", {"Wait...", "what?!", "Really"}},
        // An escaped line feed joins two lines, as the toolkit's split does.
        {"one\\\ntwo", {"one\ntwo"}},
        {"", {}},
        {"...", {}},
        // A minus sign before a number is part of the idea; a dash before a blank is a marker.
        {"-20% costs", {"-20% costs"}},
        {"- -5 degrees outside", {"-5 degrees outside"}},
        {"Cut costs by -20%. Hire more", {"Cut costs by -20%.", "Hire more"}},
        // A full stop after a one- or two-letter abbreviation does not end the idea.
        {"A day out, e.g. a picnic", {"A day out, e.g. a picnic"}},
        {"Tour the U.S. by train. Sail home", {"Tour the U.S. by train.", "Sail home"}},
        {"Ask Dr. Who. Then go", {"Ask Dr. Who.", "Then go"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ideas(c.text), c.ideas) << c.text;
}

TEST(AnswerText, IsTakenFromEveryKnownShapeInTheirOrder) {
    const struct {
        const char* body;
        const char* text;
    } cases[] = {
        {R"({"completion":"a","output_text":"b"})", "a"},
        {R"({"output_text":"b","content":[{"text":"c"}]})", "b"},
        // Anthropic: every text block, in order; blocks without text are passed over.
        {R"({"content":[{"type":"text","text":"Beach trip"},{"type":"tool_use"},
             {"type":"text","text":"City tour"}]})",
         "Beach trip\nCity tour\n"},
        // OpenAI and Mistral: the first choice's message, as a text or as blocks.
        {R"({"choices":[{"message":{"content":"Beach trip\nCity tour"}},
                        {"message":{"content":"other"}}]})",
         "Beach trip\nCity tour"},
        {R"({"choices":[{"message":{"content":[{"type":"text","text":"x"}]}}]})", "x\n"},
        // Gemini.
        {R"({"candidates":[{"content":{"parts":[{"text":"Sun"},{"text":"Sea"}]}}]})", "Sun\nSea\n"},
        // Shapes that hold nothing usable: no text, no error.
        {"{}", ""},
        {"[]", ""},
        {"null", ""},
        {"5", ""},
        {R"({"choices":[1]})", ""},
        {R"({"choices":[]})", ""},
        {R"({"choices":[{"message":{"content":null}}]})", ""},
        {R"({"completion":7,"content":"not an array"})", ""},
    };
    for (const auto& c : cases) {
        const AIAnswer::Extracted answer = AIAnswer::ExtractText(c.body);
        EXPECT_TRUE(answer.ok) << c.body << ": " << answer.error;
        EXPECT_EQ(answer.text, c.text) << c.body;
    }
}

TEST(AnswerText, ReportsBrokenJsonAndWrongTypesWithTheParserMessage) {
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {R"({"content":[{"type":"text","text":5}]})", "type must be string, but is number"},
        {R"({"choices":[{"message":{"content":[{"text":null}]}}]})",
         "type must be string, but is null"},
        {"garbage{", "parse error"},
        {"", "parse error"},
        {R"({"a":1} trailing)", "parse error"},
        {"{\"completion\":\"a\" /* comment */}", "parse error"},
    };
    for (const auto& c : cases) {
        const AIAnswer::Extracted answer = AIAnswer::ExtractText(c.body);
        EXPECT_FALSE(answer.ok) << c.body;
        EXPECT_NE(answer.error.find(c.message), std::string::npos) << answer.error;
        EXPECT_EQ(answer.text, "");
    }
}

TEST(AnswerText, DecodesUtf8OnceAndKeepsIt) {
    const AIAnswer::Extracted answer = AIAnswer::ExtractText(
        "{\"choices\":[{\"message\":{\"content\":\"Id\xC3\xA9"
        "e \\u2022 "
        "\xE2\x80\xA2 \\u00e9t\\u00e9\"}}]}");
    ASSERT_TRUE(answer.ok);
    EXPECT_EQ(answer.text,
              "Id\xC3\xA9"
              "e \xE2\x80\xA2 \xE2\x80\xA2 \xC3\xA9t\xC3\xA9");
}

TEST(AnswerText, ErrorReasonIsTheProvidersShortExplanation) {
    EXPECT_EQ(AIAnswer::ErrorReason(R"({"error":{"message":"Server overloaded\nretry"}})"),
              "Server overloaded");
    EXPECT_EQ(AIAnswer::ErrorReason(R"({"type":"error","error":"quota"})"), "quota");
    EXPECT_EQ(AIAnswer::ErrorReason(R"({"message":"Unauthorized"})"), "Unauthorized");
    EXPECT_EQ(AIAnswer::ErrorReason("<html>502</html>"), "");
    EXPECT_EQ(AIAnswer::ErrorReason(R"({"error":{"code":5}})"), "");
    const wxString cut = AIAnswer::ErrorReason(R"({"error":")" + std::string(500, 'x') + "\"}", 20);
    EXPECT_EQ(cut, wxString(20, 'x') + wxString::FromUTF8("\xE2\x80\xA6"));
}

TEST(AnswerText, KnownShapesAreToldFromOthers) {
    // Whether the answer was of a shape the providers use, even when it holds no text.
    const std::pair<const char*, bool> cases[] = {
        {R"({"choices":[{"message":{"content":""}}]})", true},
        {R"({"choices":[{"message":{"content":null}}]})", true},
        {R"({"content":[]})", true},
        {R"({"completion":"a"})", true},
        {"null", false},
        {"[]", false},
        {"{}", false},
        {R"({"choices":"text"})", false},
        {R"({"choices":[{"message":{"content":5}}]})", false},
        {"garbage{", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AIAnswer::ExtractText(c.first).recognised, c.second) << c.first;
}

TEST(AnswerText, AtMostTheIdeasAskedForEachCutToALength) {
    wxArrayString ideas;
    for (int i = 0; i < 10000; ++i)
        ideas.Add(wxString::Format("Idea %d", i));
    ideas[1] = wxString(600, 'x');
    EXPECT_EQ(AIAnswer::LimitIdeas(ideas, 15), 10000u);
    ASSERT_EQ(ideas.size(), 15u);
    EXPECT_EQ(ideas[0], "Idea 0");
    EXPECT_EQ(ideas[14], "Idea 14");
    EXPECT_EQ(ideas[1].length(), AIAnswer::kLongestIdea);
    EXPECT_TRUE(ideas[1].EndsWith(wxString::FromUTF8("\xE2\x80\xA6")));
    wxArrayString few;
    few.Add("One");
    EXPECT_EQ(AIAnswer::LimitIdeas(few, 15), 1u);
    EXPECT_EQ(few.size(), 1u);
}
