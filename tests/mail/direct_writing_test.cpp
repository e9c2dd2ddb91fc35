// The messages that SerializeMessage writes directly are byte for byte those of GMime's objects:
// many generated messages, each written both ways, whose texts sit at and around every length,
// character class and shape where GMime's layout changes (folding, quoting, encoding, line ends).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "mail/mime_writer.h"

namespace dravlin::mail {
namespace {

class MessageMaker {
public:
    explicit MessageMaker(uint32_t seed) : random_(seed) {}

    MailMessage Make() {
        // One message in four has hostile texts throughout; the others now and then.
        hostility_ = Pick(4) == 0 ? 15 : 400;
        MailMessage mail;
        mail.subject = Pick(4) == 0 ? Text(0, 100) : Words(1, 12);
        if (Pick(10) != 0) mail.from = Address();
        for (std::vector<MailAddress>* list : {&mail.to, &mail.cc, &mail.bcc}) {
            const int count = Pick(list == &mail.to ? 6 : 3);
            for (int i = 0; i < count; ++i) list->push_back(Pick(5) == 0 ? MailAddress{Words(0, 3), ""} : Address());
        }
        mail.date = {static_cast<uint8_t>(Pick(60)),     static_cast<uint8_t>(Pick(60)),
                     static_cast<uint8_t>(Pick(24)),     static_cast<uint8_t>(1 + Pick(28)),
                     static_cast<uint8_t>(1 + Pick(12)), static_cast<uint8_t>(Pick(40))};
        if (Pick(3) != 0) mail.messageId = Id(Pick(6) == 0 ? 80 : 30);
        if (Pick(2) == 0) mail.inReplyTo = Id(Pick(6) == 0 ? 80 : 30);
        if (Pick(2) == 0) mail.extraHeaders = {{"X-CIM-Forum", Words(1, 6)}, {"X-CIM-Section", Words(1, 6)}};
        const int parts = Pick(12) == 0 ? 0 : 1;
        for (int i = 0; i < parts; ++i) mail.parts.push_back(MailPart{MailPart::Kind::kText, "", "", Body()});
        mail.seen = Pick(2) == 0;
        return mail;
    }

private:
    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    // A character of some class: letters most of the time, then what headers and bodies treat
    // apart (blanks, specials, controls, 8-bit text, NUL).
    std::string Character() {
        static const char* const kNonAscii[] = {"\xC3\xA9", "\xC3\xB6", "\xE2\x82\xAC", "\xC2\xBD", "\xC3\x9F"};
        static const std::string kSpecials = "()<>@,;:\\\".[]=?_!#$%&'*+-/^`{|}~";
        switch (Pick(40)) {
            case 0: return kNonAscii[Pick(5)];
            case 1: return std::string(1, kSpecials[static_cast<size_t>(Pick(static_cast<int>(kSpecials.size())))]);
            case 2: return " ";
            case 3: return std::string(1, "\t\r\x01\x7F"[Pick(4)]);
            case 4: return Pick(8) == 0 ? std::string(1, '\0') : "=?";
            default: return std::string(1, static_cast<char>('a' + Pick(26)));
        }
    }

    std::string Text(int least, int most) {
        std::string text;
        const int length = least + Pick(most - least + 1);
        while (static_cast<int>(text.size()) < length) text += Character();
        return text;
    }

    // Words of letters between single blanks, now and then a character of another class.
    std::string Words(int least, int most) {
        std::string text;
        const int count = least + Pick(most - least + 1);
        for (int i = 0; i < count; ++i) {
            if (i > 0) text += ' ';
            const int length = 1 + Pick(Pick(10) == 0 ? 40 : 9);
            for (int k = 0; k < length; ++k) {
                text += Pick(hostility_) == 0 ? Character() : std::string(1, static_cast<char>("aAeEnNsS"[Pick(8)]));
            }
        }
        return text;
    }

    MailAddress Address() {
        static const char* const kDomains[] = {"compuserve.com", "example.org", "Example.COM", "mail-host.example",
                                               "[192.0.2.1]"};
        // Each random choice in a statement of its own: the order of operands is the compiler's.
        const bool odd = Pick(hostility_) < 20;
        const bool quoted = odd && Pick(3) == 0;
        const int user = 70000 + Pick(40000);
        std::string local = quoted ? "\"j. doe\"" : std::to_string(user) + "." + std::to_string(Pick(9999));
        if (Pick(8) == 0) local += std::string(static_cast<size_t>(Pick(60)), 'x');
        std::string address = odd && Pick(3) == 0 ? Words(1, 1) : local + "@" + kDomains[odd ? Pick(5) : Pick(2)];
        return {Pick(6) == 0 ? "" : Words(1, 4), address};
    }

    std::string Id(int longest) {
        const int number = Pick(1000000);
        return std::to_string(number) + "." + std::string(static_cast<size_t>(Pick(longest)), 'i') +
               "@forum.cim.invalid";
    }

    // Lines of text: words, empty lines, lines without an end, long lines and "From " lines,
    // now and then all 8-bit, so that every transfer encoding is chosen.
    std::string Body() {
        std::string body;
        const int lines = Pick(4) == 0 ? Pick(3) : Pick(60);
        const bool eightBit = Pick(6) == 0;
        // Most texts of words alone, as ASCII goes as it is.
        const int shapes = Pick(2) == 0 ? 12 : 5;
        for (int i = 0; i < lines; ++i) {
            switch (shapes == 12 ? Pick(12) : 5 + Pick(2)) {
                case 0: break;
                case 1: body += "From " + Words(1, 4); break;
                case 2: body += std::string(static_cast<size_t>(990 + Pick(20)), 'w'); break;
                case 3: body += Text(0, 120); break;
                case 4: body += Words(1, 8) + "  "; break;
                case 5:
                    body += Words(1, 8);
                    body += Pick(10) == 0 ? "\r" : " ";
                    break;
                default: body += Words(1, 16);
            }
            if (eightBit) body += "\xC3\xA9\xC3\xA9\xC3\xA9";
            if (i + 1 < lines || Pick(3) != 0) body += '\n';
        }
        if (Pick(20) == 0) body.resize(std::min<size_t>(body.size(), 4095 + static_cast<size_t>(Pick(3))));
        return body;
    }

    std::mt19937 random_;
    int hostility_ = 15;  // one character in this many of a word is of another class
};

TEST(DirectWriting, GivesTheBytesOfGMimesObjects) {
    const std::optional<TimeZone> zone = TimeZone::Named("Europe/Paris");
    ASSERT_TRUE(zone.has_value());
    MessageMaker maker(20261226);
    int direct = 0;
    int encodings[3] = {};  // none, quoted-printable, base64
    int encodedSubjects = 0;
    constexpr int kMessages = 4000;
    for (int i = 0; i < kMessages; ++i) {
        const MailMessage mail = maker.Make();
        const SerializedMessage objects = SerializeMessage(mail, *zone, {}, MessageWriting::kObjectsAlone);
        const SerializedMessage written = SerializeMessage(mail, *zone);
        ASSERT_EQ(written.bytes, objects.bytes) << "message " << i;
        if (!WrittenDirectly(mail, *zone)) continue;
        ++direct;
        const std::string_view bytes = written.bytes;
        if (bytes.find("\nSubject: =?") != std::string_view::npos) ++encodedSubjects;
        ++encodings[bytes.find("Transfer-Encoding: base64") != std::string_view::npos             ? 2
                    : bytes.find("Transfer-Encoding: quoted-printable") != std::string_view::npos ? 1
                                                                                                  : 0];
    }
    // The common shapes go the direct way, in every transfer encoding, or it would test nothing.
    EXPECT_GT(direct, kMessages / 4);
    for (const int count : encodings) EXPECT_GT(count, 20);
    EXPECT_GT(encodedSubjects, 20);
}

// A text that holds a CR is written directly too, its CRs kept as the objects keep them: in
// quoted-printable as =0D wherever they stand, in base64 as they are.
TEST(DirectWriting, KeepsTheCarriageReturnsAsTheObjectsDo) {
    const std::optional<TimeZone> zone = TimeZone::Named("UTC");
    ASSERT_TRUE(zone.has_value());
    const std::string eightBit = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    const struct {
        std::string text;
        const char* body;  // as written, after the empty line; empty: not checked
    } cases[] = {
        {"one\rtwo\n", "one=0Dtwo\n"},
        {"one\r\ntwo\r\n", "one=0D\ntwo=0D\n"},
        {"end\r", "end=0D\n"},
        {"end \r\r\n", "end =0D=0D\n"},
        {"From here\r\n", "From here=0D\n"},
        {std::string(80, 'x') + "\r\n", ""},
        {eightBit + "\r\n" + eightBit + "\r", ""},
        {"\r", "=0D\n"},
    };
    for (const auto& c : cases) {
        MailMessage mail;
        mail.subject = "Hello";
        mail.from = MailAddress{"Ann", "ann@example.com"};
        mail.messageId = "1@example.com";
        mail.parts = {MailPart{MailPart::Kind::kText, "", "", c.text}};
        EXPECT_TRUE(WrittenDirectly(mail, *zone)) << c.text;
        const std::string written = SerializeMessage(mail, *zone).bytes;
        EXPECT_EQ(written, SerializeMessage(mail, *zone, {}, MessageWriting::kObjectsAlone).bytes) << c.text;
        if (*c.body != '\0') {
            EXPECT_EQ(written.substr(written.find("\n\n") + 2), c.body) << c.text;
        }
    }
}

}  // namespace
}  // namespace dravlin::mail
