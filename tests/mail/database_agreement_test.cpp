// The mail export and the database export never disagree: for every sample file, each mail
// message carries the subject, sender, recipient and date of the database row of the same
// message.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "dravlinw.h"
#include "mail/cim_mail_reader.h"
#include "mail/mail_addresses.h"
#include "platform/windows1252.h"
#include "tests/support/engine_run.h"

namespace dravlin::mail {
namespace {

using Row = std::vector<std::string>;
// The values are positions in a row, in the order in which the export writes its fields, so a
// column added or moved there has to be added or moved here too.
enum Column { kFile, kType, kForum, kSection, kId, kParent, kSubject, kTo, kToId, kFrom, kFromId, kDate, kTime };

// The rows of a database export: quoted fields, quotes doubled, CR LF line ends.
std::vector<Row> ParseCsv(const std::string& text) {
    // One pass with a single state, inside or outside quotes. Inside them commas, CR and LF belong
    // to the field; outside they end a field or a row. A row is added only at its line feed, so
    // the text has to end with one for the last row to be returned.
    std::vector<Row> rows;
    Row row;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one, and its second half
            // skipped: "a""b" gives a"b, where the single test would end the quoting after a.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            // A moved-from string has no specified content, so it is cleared before the next field
            // is gathered in it.
            field.clear();
        } else if (c == '\n') {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    return rows;
}

std::string DateColumn(const engine::CimDateTime& date) {
    char text[32];
    // Years count from 1970 and the column shows two digits: 25 gives 95, and 30 gives 100 % 100,
    // shown as 00.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month, date.day, (70 + date.years) % 100);
    return text;
}

std::string TimeColumn(const engine::CimDateTime& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", date.hours, date.minutes, date.seconds);
    return text;
}

std::string Utf8(const std::string& text) {
    return platform::Windows1252ToUtf8(text);
}

TEST(DatabaseAgreement, EveryMessageOfTheSamplesCarriesItsRowsValues) {
    engine::Engine engine;
    ASSERT_EQ(engine::InitEngine(engine), ENGINE_OK);
    size_t checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DRAVLIN_SAMPLES_DIR)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = entry.path().string();
        std::vector<MailMessage> messages;
        // Samples that give no mail messages are passed over, which is why the messages compared
        // are counted and checked at the end.
        if (ReadMailMessages(engine, path, {}, messages) != STATUS_OK) continue;
        // OPT_ANSI gives the rows in Windows-1252 while the mail holds UTF-8, so text columns go
        // through Utf8 before they are compared.
        const test::ConversionResult run = test::ConvertOne(path, OPT_DATABASE | OPT_ANSI);
        std::vector<Row> rows = ParseCsv(run.output);
        ASSERT_FALSE(rows.empty());
        rows.erase(rows.begin());  // the heading
        ASSERT_FALSE(rows.empty()) << path;
        const bool isEMail = rows[0][kType] == "E-Mail";
        // An e-mail has a row per recipient, every other file one per message.
        ASSERT_EQ(isEMail ? 1u : rows.size(), messages.size()) << path;
        // For an e-mail this runs once and compares the first row, that of the first recipient;
        // its other rows are compared below.
        for (size_t i = 0; i < messages.size(); ++i) {
            const Row& row = rows[i];
            const MailMessage& mail = messages[i];
            EXPECT_EQ(mail.subject, Utf8(row[kSubject])) << path;
            ASSERT_TRUE(mail.from.has_value());
            EXPECT_EQ(*mail.from, MailAddressOf(Utf8(row[kFrom]), Utf8(row[kFromId]))) << path;
            EXPECT_EQ(DateColumn(mail.date), row[kDate]) << path;
            EXPECT_EQ(TimeColumn(mail.date), row[kTime]) << path;
            if (row[kTo].empty() && row[kToId].empty()) {
                EXPECT_TRUE(mail.to.empty()) << path;
            } else {
                ASSERT_FALSE(mail.to.empty()) << path;
                EXPECT_EQ(mail.to[0], MailAddressOf(Utf8(row[kTo]), Utf8(row[kToId]))) << path;
            }
            // The order of the extra headers matters here: the forum comes first, then the
            // section.
            if (!row[kForum].empty()) {
                ASSERT_EQ(mail.extraHeaders.size(), 2u) << path;
                EXPECT_EQ(mail.extraHeaders[0].second, Utf8(row[kForum])) << path;
                EXPECT_EQ(mail.extraHeaders[1].second, Utf8(row[kSection])) << path;
            }
            ++checked;
        }
        if (isEMail) {
            // The other rows are the other recipients, in the order of the lists.
            std::vector<std::string> recipients, shown;
            for (const Row& row : rows) recipients.push_back(Utf8(row[kTo]));
            for (const auto* list : {&messages[0].to, &messages[0].cc, &messages[0].bcc}) {
                for (const MailAddress& address : *list) shown.push_back(address.name);
            }
            // Only as many leading rows as the mail has addresses are compared: with five rows and
            // three addresses, the first three.
            EXPECT_EQ(std::vector<std::string>(recipients.begin(), recipients.begin() + shown.size()), shown) << path;
        }
    }
    // Without a least count the test would pass even if every sample had been skipped.
    EXPECT_GE(checked, 20u);
    engine::ExitEngine(engine);
}

}  // namespace
}  // namespace dravlin::mail
