// Dotted versions compared as the update check compares them.

#include "services/Version.h"

#include <gtest/gtest.h>

#include <climits>

TEST(Version, AnnouncedAgainstTheRunningVersion) {
    const std::pair<const char*, bool> cases[] = {
        {"1.1.0", false},
        {"1.2", true},       // the missing third part counts as 0
        {"1.1.10", true},    // parts are numbers: 10 against 0
        {"1.1.0.5", false},  // a fourth part never counts
        {"X2.0.0", false},   // no leading digits: 0
        {"", false},         // a document without "latest_version"
        {"1.1.1", true},
        {"1.0.9", false},
        {"2", true},
        {"1.1.0beta", false},
        {"1.2rc1", true},  // leading digits only
        {"01.01.01", true},
        // Digits past what an int holds saturate instead of wrapping round to a small number.
        {"1.99999999999999999999", true},
        {"99999999999999999999.0.0", true},
        {"1.0.99999999999999999999", false},
        {"1.1.4294967296", true},  // 2^32 would wrap to 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(Version::IsNewer("1.1.0", c.first), c.second) << c.first;
    // Two announcements beyond an int's reach are equal, not newer.
    EXPECT_FALSE(Version::IsNewer("1.99999999999999999999", "1.99999999999999999998"));
}

TEST(Version, LeadingNumberSaturates) {
    EXPECT_EQ(Version::LeadingNumber("2147483646"), INT_MAX - 1);
    EXPECT_EQ(Version::LeadingNumber("2147483647"), INT_MAX);
    EXPECT_EQ(Version::LeadingNumber("2147483648"), INT_MAX);
    EXPECT_EQ(Version::LeadingNumber("99999999999999999999999"), INT_MAX);
    EXPECT_EQ(Version::LeadingNumber("12ab3"), 12);
    EXPECT_EQ(Version::LeadingNumber("-3"), 0);
    EXPECT_EQ(Version::LeadingNumber(" 3"), 0);
}

TEST(Version, AnAnnouncedVersionIsDigitsAndDots) {
    const std::pair<wxString, bool> cases[] = {
        {"1.2.0", true},
        {"2", true},
        {"1.99999999999999999999", true},
        {"", false},
        {"1.2.0 beta", false},
        {"X2.0.0", false},
        {".1", false},
        {"1.", false},
        {"1..2", false},
        {"-1.0", false},
        {"9.9.9) is available. SECURITY NOTICE", false},
        {wxString::FromUTF8("1.\xD9\xA3"), false},  // an Arabic-Indic digit is not a digit here
        {wxString('9', 32), true},
        {wxString('9', 33), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Version::IsWellFormed(c.first), c.second) << c.first;
}
