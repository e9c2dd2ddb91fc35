#include "mail/mime_writer.h"

#include <gmime/gmime.h>
#include <gtest/gtest.h>

namespace dravlin::mail {
namespace {

engine::CimDateTime Cim(int year, int month, int day, int hours, int minutes, int seconds) {
    return engine::CimDateTime{static_cast<uint8_t>(seconds), static_cast<uint8_t>(minutes),
                               static_cast<uint8_t>(hours),   static_cast<uint8_t>(day),
                               static_cast<uint8_t>(month),   static_cast<uint8_t>(year - 1970)};
}

TimeZone Zone(const char* name) {
    std::optional<TimeZone> zone = TimeZone::Named(name);
    EXPECT_TRUE(zone.has_value()) << name;
    return *zone;
}

MailMessage Sample() {
    MailMessage mail;
    mail.subject = "Fromages pour No\xC3\xABl";
    mail.from = MailAddress{"H\xC3\xA9l\xC3\xA8ne Martin", "76543.210@compuserve.com"};
    mail.to = {MailAddress{"All", ""}};
    mail.date = Cim(1996, 3, 9, 8, 12, 0);
    mail.messageId = "1001.4.cooking@forum.cim.invalid";
    mail.inReplyTo = "1000.4.cooking@forum.cim.invalid";
    mail.extraHeaders = {{"X-CIM-Forum", "Bakers' Corner"}, {"X-CIM-Section", "Pains r\xC3\xA9gionaux"}};
    mail.parts = {MailPart{MailPart::Kind::kText, "", "", "From the start\n>From a quote\ncaf\xC3\xA9\n"}};
    return mail;
}

// The message parsed back by GMime, as a mail client would read it.
struct Parsed {
    explicit Parsed(const std::string& bytes) {
        g_mime_init();
        GMimeStream* stream = g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size());
        GMimeParser* parser = g_mime_parser_new_with_stream(stream);
        message = g_mime_parser_construct_message(parser, nullptr);
        g_object_unref(parser);
        g_object_unref(stream);
    }
    ~Parsed() {
        if (message) g_object_unref(message);
    }
    std::string Header(const char* name) const {
        const char* value = g_mime_object_get_header(GMIME_OBJECT(message), name);
        return value ? value : "";
    }
    std::string Decoded(const char* name) const {
        char* decoded = g_mime_utils_header_decode_text(nullptr, Header(name).c_str());
        std::string text = decoded;
        g_free(decoded);
        return text;
    }
    std::string Addresses(GMimeAddressType type) const {
        char* text = internet_address_list_to_string(g_mime_message_get_addresses(message, type), nullptr, FALSE);
        std::string list = text ? text : "";
        g_free(text);
        return list;
    }
    GMimeMessage* message = nullptr;
};

TEST(MimeWriter, HeadersDecodeToTheTextsGiven) {
    const SerializedMessage written = SerializeMessage(Sample(), Zone("Europe/Paris"));
    // Non-ASCII goes out as encoded words only.
    for (const char c : written.bytes.substr(0, written.bytes.find("\n\n"))) {
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    }
    Parsed parsed(written.bytes);
    ASSERT_NE(parsed.message, nullptr);
    EXPECT_STREQ(g_mime_message_get_subject(parsed.message), "Fromages pour No\xC3\xABl");
    EXPECT_EQ(parsed.Addresses(GMIME_ADDRESS_TYPE_FROM), "H\xC3\xA9l\xC3\xA8ne Martin <76543.210@compuserve.com>");
    EXPECT_EQ(parsed.Addresses(GMIME_ADDRESS_TYPE_TO), "All: ;");
    EXPECT_STREQ(g_mime_message_get_message_id(parsed.message), "1001.4.cooking@forum.cim.invalid");
    EXPECT_EQ(parsed.Header("In-Reply-To"), "<1000.4.cooking@forum.cim.invalid>");
    EXPECT_EQ(parsed.Header("References"), "<1000.4.cooking@forum.cim.invalid>");
    EXPECT_EQ(parsed.Decoded("X-CIM-Section"), "Pains r\xC3\xA9gionaux");
    EXPECT_EQ(parsed.Header("Date"), "Sat, 09 Mar 1996 08:12:00 +0100");
    GMimeObject* body = g_mime_message_get_mime_part(parsed.message);
    ASSERT_TRUE(GMIME_IS_TEXT_PART(body));
    EXPECT_STREQ(g_mime_object_get_content_type_parameter(body, "charset"), "utf-8");
    char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(body));
    EXPECT_STREQ(text, "From the start\n>From a quote\ncaf\xC3\xA9\n");
    g_free(text);
}

TEST(MimeWriter, LineBreaksInCabinetTextsNeverMakeHeadersOfTheirOwn) {
    MailMessage mail = Sample();
    mail.subject = "Hello\r\nX-Injected: subject";
    mail.from = MailAddress{"Ann\nBcc: evil@example.org", "76543.210@compuserve.com"};
    mail.to = {MailAddress{"All\r\nX-Injected: recipient", ""}};
    mail.extraHeaders = {{"X-CIM-Forum", "Forum\nX-Injected: forum"}};
    Parsed parsed(SerializeMessage(mail, Zone("UTC")).bytes);
    ASSERT_NE(parsed.message, nullptr);
    EXPECT_EQ(parsed.Header("X-Injected"), "");
    EXPECT_EQ(parsed.Addresses(GMIME_ADDRESS_TYPE_BCC), "");
    EXPECT_STREQ(g_mime_message_get_subject(parsed.message), "Hello\r\nX-Injected: subject");
    EXPECT_EQ(parsed.Decoded("X-CIM-Forum"), "Forum\nX-Injected: forum");
}

TEST(MimeWriter, DatesInTheZoneGivenWithItsOffsetOnThatDate) {
    struct Case {
        const char* zone;
        engine::CimDateTime date;
        const char* header;
    };
    const Case cases[] = {
        {"Europe/Berlin", Cim(1996, 1, 15, 10, 0, 0), "Mon, 15 Jan 1996 10:00:00 +0100"},
        {"Europe/Berlin", Cim(1996, 7, 15, 10, 0, 0), "Mon, 15 Jul 1996 10:00:00 +0200"},
        {"America/New_York", Cim(1995, 12, 31, 23, 59, 59), "Sun, 31 Dec 1995 23:59:59 -0500"},
        {"UTC", Cim(2001, 2, 3, 4, 5, 6), "Sat, 03 Feb 2001 04:05:06 +0000"},
    };
    for (const Case& c : cases) {
        MailMessage mail = Sample();
        mail.date = c.date;
        EXPECT_EQ(Parsed(SerializeMessage(mail, Zone(c.zone)).bytes).Header("Date"), c.header) << c.zone;
    }
    EXPECT_FALSE(TimeZone::Named("Not/AZone").has_value());
}

TEST(MimeWriter, DateThatCannotBeShownFallsBackToTheReceiptDateThenToNone) {
    MailMessage mail = Sample();
    mail.fallbackDate = Cim(1996, 3, 10, 9, 0, 0);
    const TimeZone utc = Zone("UTC");
    for (const int month : {0, 13}) {
        mail.date.month = static_cast<uint8_t>(month);
        const SerializedMessage written = SerializeMessage(mail, utc);
        EXPECT_EQ(Parsed(written.bytes).Header("Date"), "Sun, 10 Mar 1996 09:00:00 +0000");
        EXPECT_EQ(written.unixTime, 826448400);
    }
    mail.date = Cim(1996, 2, 30, 9, 0, 0);  // no such day
    EXPECT_EQ(Parsed(SerializeMessage(mail, utc).bytes).Header("Date"), "Sun, 10 Mar 1996 09:00:00 +0000");
    mail.fallbackDate.month = 0;
    const SerializedMessage undated = SerializeMessage(mail, utc);
    EXPECT_EQ(undated.bytes.find("Date:"), std::string::npos);
    EXPECT_FALSE(undated.unixTime.has_value());
}

TEST(MimeWriter, SameMessageSameBytesAndOtherContentOtherIds) {
    MailMessage mail = Sample();
    mail.messageId.clear();
    mail.parts.push_back(
        MailPart{MailPart::Kind::kAttachment, "image/gif", "Q3CHART.GIF", std::string("GIF\0\xFF", 5)});
    const TimeZone zone = Zone("Europe/Paris");
    const SerializedMessage first = SerializeMessage(mail, zone);
    EXPECT_EQ(SerializeMessage(mail, zone).bytes, first.bytes);
    MailMessage other = mail;
    other.parts[0].content += "!";
    const SerializedMessage second = SerializeMessage(other, zone);
    EXPECT_NE(Parsed(first.bytes).Header("Message-Id"), Parsed(second.bytes).Header("Message-Id"));
    EXPECT_NE(first.fingerprint, second.fingerprint);

    // Text and attachment in item order, the attachment's bytes unchanged.
    Parsed parsed(first.bytes);
    GMimeObject* body = g_mime_message_get_mime_part(parsed.message);
    ASSERT_TRUE(GMIME_IS_MULTIPART(body));
    ASSERT_EQ(g_mime_multipart_get_count(GMIME_MULTIPART(body)), 2);
    GMimeObject* attachment = g_mime_multipart_get_part(GMIME_MULTIPART(body), 1);
    EXPECT_STREQ(g_mime_part_get_filename(GMIME_PART(attachment)), "Q3CHART.GIF");
    EXPECT_TRUE(g_mime_content_type_is_type(g_mime_object_get_content_type(attachment), "image", "gif"));
    GMimeStream* out = g_mime_stream_mem_new();
    g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(GMIME_PART(attachment)), out);
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes->data), bytes->len), std::string("GIF\0\xFF", 5));
    g_object_unref(out);
}

// The transfer encoding that GMime itself chooses for a text.
std::string GMimeChoice(const std::string& text) {
    g_mime_init();
    GMimePart* part = g_mime_part_new_with_type("text", "plain");
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(text.data(), text.size());
    GMimeDataWrapper* wrapper = g_mime_data_wrapper_new_with_stream(stream, GMIME_CONTENT_ENCODING_DEFAULT);
    g_mime_part_set_content(part, wrapper);
    const char* name =
        g_mime_content_encoding_to_string(g_mime_part_get_best_content_encoding(part, GMIME_ENCODING_CONSTRAINT_7BIT));
    g_object_unref(wrapper);
    g_object_unref(stream);
    g_object_unref(part);
    return name ? name : "";
}

TEST(MimeWriter, TextsGetTheTransferEncodingThatGMimeChooses) {
    const std::string texts[] = {
        "hello\n",
        "From here\n",
        "a\nFrom b\n",
        "From\n",
        " From\n",
        ".\n",
        "tab\there\n",
        "trail \n",
        "no line feed",
        std::string(998, 'a') + "\n",
        std::string(999, 'a') + "\n",
        std::string(5000, 'a'),
        "caf\xC3\xA9\n",
        "mostly ASCII with one caf\xC3\xA9 among many words\n",
        "bell\a\n",
        "cr\rhere\n",
        "",
    };
    for (const std::string& text : texts) {
        MailMessage mail = Sample();
        mail.parts = {MailPart{MailPart::Kind::kText, "", "", text}};
        Parsed parsed(SerializeMessage(mail, Zone("UTC")).bytes);
        GMimeObject* body = g_mime_message_get_mime_part(parsed.message);
        const char* written = g_mime_content_encoding_to_string(g_mime_part_get_content_encoding(GMIME_PART(body)));
        EXPECT_EQ(written ? written : "", GMimeChoice(text)) << text.substr(0, 40);
    }
}

TEST(MimeWriter, LongParagraphsAreEncodedNotCut) {
    MailMessage mail = Sample();
    const std::string paragraph(5000, 'a');
    mail.parts = {MailPart{MailPart::Kind::kText, "", "", paragraph + "\n"}};
    const SerializedMessage written = SerializeMessage(mail, Zone("UTC"));
    size_t longest = 0;
    for (size_t start = 0, end; start < written.bytes.size(); start = end + 1) {
        end = written.bytes.find('\n', start);
        if (end == std::string::npos) end = written.bytes.size();
        longest = std::max(longest, end - start);
    }
    EXPECT_LE(longest, 78u);
    Parsed parsed(written.bytes);
    char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(g_mime_message_get_mime_part(parsed.message)));
    EXPECT_EQ(std::string(text), paragraph + "\n");
    g_free(text);
}

}  // namespace
}  // namespace dravlin::mail
