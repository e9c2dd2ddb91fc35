#include "mail/mime_writer.h"

#include <fcntl.h>
#include <gmime/gmime.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "mail/header_text.h"
#include "mail/mail_addresses.h"
#include "mail/quoted_printable.h"
#include "mail/sha1.h"
#include "platform/descriptor_writes.h"
#include "platform/file_system.h"
#include "platform/temporary_files.h"

namespace dravlin::mail {
namespace {

void InitGMime() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

struct DateTimeUnref {
    void operator()(GDateTime* date) const { g_date_time_unref(date); }
};
using OwnedDateTime = std::unique_ptr<GDateTime, DateTimeUnref>;

constexpr const char* kCharset = "utf-8";

// The UTC offset of a local time (seconds since 1970 as if it were UTC) in the zone. A time
// that exists twice, when the clocks go back, is the earlier one: the larger offset. A time
// that does not exist, in the gap when they go forward, is read on the clock as it ran before
// the gap, so it moves forward by the gap and distinct times stay distinct.
gint32 OffsetOfLocalTime(GTimeZone* zone, gint64 local) {
    std::optional<gint32> offset;
    for (const GTimeType type : {G_TIME_TYPE_STANDARD, G_TIME_TYPE_DAYLIGHT}) {
        const gint interval = g_time_zone_find_interval(zone, type, local);
        if (interval >= 0) offset = std::max(offset.value_or(G_MININT32), g_time_zone_get_offset(zone, interval));
    }
    if (offset) return *offset;
    gint64 gapEnd = local;
    const gint after = g_time_zone_adjust_time(zone, G_TIME_TYPE_STANDARD, &gapEnd);
    const gint64 transition = gapEnd - g_time_zone_get_offset(zone, after);
    return g_time_zone_get_offset(zone, g_time_zone_find_interval(zone, G_TIME_TYPE_UNIVERSAL, transition - 1));
}

OwnedDateTime DateTimeOf(const engine::CimDateTime& date, const TimeZone& zone) {
    // GLib refuses what no calendar holds (month 0 or 13, 31 February, hour 24) with null.
    OwnedDateTime local(
        g_date_time_new_utc(1970 + date.years, date.month, date.day, date.hours, date.minutes, date.seconds));
    if (!local) return nullptr;
    const gint64 seconds = g_date_time_to_unix(local.get());
    OwnedDateTime utc(g_date_time_new_from_unix_utc(seconds - OffsetOfLocalTime(zone.Get(), seconds)));
    if (!utc) return nullptr;
    return OwnedDateTime(g_date_time_to_timezone(utc.get(), zone.Get()));
}

std::runtime_error AttachmentError(const std::string& path) {
    return std::runtime_error("cannot read " + path + ": " + std::strerror(errno != 0 ? errno : EIO));
}

struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

FileDescriptor OpenAttachment(const std::string& path) {
    FileDescriptor file{platform::OpenFile(path, O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) throw AttachmentError(path);
    return file;
}

// A SHA-1 over fields, each preceded by its length so that no two lists of fields share the
// input. It names messages, it guards nothing: the fast digest will do.
class FieldDigest {
public:
    void operator()(std::string_view field) {
        Length(field.size());
        Bytes(field);
    }
    // A field given in pieces: its length first, then its bytes.
    void Length(uint64_t length) { Bytes(std::to_string(length) + ":"); }
    void Bytes(std::string_view bytes) { sha_.Update(bytes); }
    // The first digits of the digest in lower-case hexadecimal; nothing can be added after.
    std::string Hex(size_t digits) {
        constexpr char kHexDigits[] = "0123456789abcdef";
        std::string hex;
        for (const uint8_t byte : sha_.Final()) {
            hex += kHexDigits[byte >> 4];
            hex += kHexDigits[byte & 0xF];
        }
        hex.resize(std::min(hex.size(), digits));
        return hex;
    }

private:
    Sha1 sha_;
};

// The first 32 hexadecimal digits of a digest of everything that makes a message what it is.
std::string Fingerprint(const MailMessage& message) {
    FieldDigest add;
    const auto addAddresses = [&add](const std::vector<MailAddress>& list) {
        add(std::to_string(list.size()));
        for (const MailAddress& address : list) {
            add(address.name);
            add(address.address);
        }
    };
    add(message.subject);
    add(message.from ? message.from->name : "");
    add(message.from ? message.from->address : "");
    addAddresses(message.to);
    addAddresses(message.cc);
    addAddresses(message.bcc);
    for (const engine::CimDateTime& date : {message.date, message.fallbackDate}) {
        add(std::string_view(reinterpret_cast<const char*>(&date), sizeof date));
    }
    add(message.messageId);
    add(message.inReplyTo);
    for (const auto& [name, value] : message.extraHeaders) {
        add(name);
        add(value);
    }
    for (const MailPart& part : message.parts) {
        add(part.contentType);
        add(part.fileName);
        if (part.filePath.empty()) {
            add(part.content);
            continue;
        }
        // The file's bytes as the field, read a block at a time.
        const FileDescriptor file = OpenAttachment(part.filePath);
        struct stat info {};
        if (platform::StatDescriptor(file.fd, info) != 0) throw AttachmentError(part.filePath);
        add.Length(static_cast<uint64_t>(info.st_size));
        std::string block(size_t{1} << 16, '\0');
        off_t done = 0;
        while (done < info.st_size) {
            const ssize_t got = ::read(file.fd, block.data(), block.size());
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) throw AttachmentError(part.filePath);
            add.Bytes(std::string_view(block.data(), static_cast<size_t>(got)));
            done += got;
        }
    }
    return add.Hex(32);
}

// What makes two messages of one Message-ID one message: a thread and a forum message file
// hold the same message with other recipients' spellings, receipt dates and place headers, a
// mail in two folders is the same mail. An attachment counts by its type and name, by which its
// file is found.
std::string Identity(const MailMessage& message, std::optional<int64_t> unixTime) {
    FieldDigest add;
    add(message.subject);
    add(message.from ? message.from->name : "");
    add(message.from ? message.from->address : "");
    add(unixTime ? std::to_string(*unixTime) : "");
    for (const MailPart& part : message.parts) {
        add(part.kind == MailPart::Kind::kText ? "text" : "attachment");
        add(part.contentType);
        add(part.fileName);
        add(part.kind == MailPart::Kind::kText ? part.content : "");
    }
    return add.Hex(16);
}

// An address as the headers carry it: the name one line of text, the address an ASCII
// addr-spec (one that is none goes as a stand-in, its text kept in the name).
MailAddress Writable(const MailAddress& address) {
    if (address.address.empty() || IsMailAddress(address.address)) return {HeaderText(address.name), address.address};
    return StandIn(address.name, address.address);
}

// Whether a name must go as encoded words: one in another script than ASCII, one that holds
// what a reader would decode, or one too long for a line (GMime encodes those itself).
bool NeedsEncoding(const std::string& name) {
    constexpr size_t kLongestPlainName = 60;
    return name.size() > kLongestPlainName || LooksEncoded(name) ||
           !std::all_of(name.begin(), name.end(), [](char c) { return c > 0; });
}

// A name as GMime takes it. GMime writes a name that holds an encoded word as it stands, and
// its own encoded words may split a character or run longer than RFC 2047 allows: any name
// that needs encoding goes as encoded words of its own, which decode to the name itself.
std::string PhraseOf(const std::string& name) {
    return NeedsEncoding(name) ? EncodedWords(name) : name;
}

InternetAddress* NewMailbox(const MailAddress& address) {
    const std::string name = PhraseOf(address.name);
    InternetAddress* made =
        internet_address_mailbox_new(name.empty() ? nullptr : name.c_str(), address.address.c_str());
    internet_address_set_charset(made, kCharset);
    return made;
}

// A recipient as the headers carry it, none when there is nothing to write. Without an address
// only the name is known: a group of that name without members (an empty address here) keeps it
// and makes up no address. Without either there is nothing to write (an empty group name is no
// phrase). An encoded word must not touch the group's colon, and GMime writes it so: such a name
// goes as a mailbox whose address stands in.
std::optional<MailAddress> WritableRecipient(const MailAddress& recipient) {
    MailAddress address = Writable(recipient);
    if (address.address.empty() && address.name.empty()) return std::nullopt;
    if (address.address.empty() && NeedsEncoding(address.name)) address.address = StandInAddress("");
    return address;
}

void AddRecipients(InternetAddressList* list, const std::vector<MailAddress>& recipients) {
    for (const MailAddress& recipient : recipients) {
        const std::optional<MailAddress> address = WritableRecipient(recipient);
        if (!address) continue;
        Owned<InternetAddress> made(address->address.empty() ? internet_address_group_new(address->name.c_str())
                                                             : NewMailbox(*address));
        internet_address_list_add(list, made.get());
    }
}

// An unstructured header (Subject, X-CIM-...) of one line of text: GMime encodes and folds it,
// except a text that holds what a reader would take for an encoded word, which goes as encoded
// words of its own, one a line.
void SetTextHeader(GMimeObject* object, const char* name, const std::string& value) {
    const std::string text = HeaderText(value);
    g_mime_object_set_header(object, name, text.c_str(), kCharset);
    if (!LooksEncoded(text)) return;
    std::string raw;
    const std::string words = EncodedWords(text);
    for (size_t start = 0, end; start < words.size(); start = end + 1) {
        end = std::min(words.find(' ', start), words.size());
        raw += (start == 0 ? " " : "\n ") + words.substr(start, end - start);
    }
    raw += "\n";
    g_mime_header_set_raw_value(g_mime_header_list_get_header(g_mime_object_get_header_list(object), name),
                                raw.c_str());
}

// The content as the stream gives it, already in that transfer encoding where it is not the
// default (GMime then writes it as it stands).
void SetContent(GMimePart* part, GMimeStream* stream, GMimeContentEncoding encoding = GMIME_CONTENT_ENCODING_DEFAULT) {
    Owned<GMimeDataWrapper> wrapper(g_mime_data_wrapper_new_with_stream(stream, encoding));
    g_mime_part_set_content(part, wrapper.get());
}

void SetContent(GMimePart* part, const std::string& content,
                GMimeContentEncoding encoding = GMIME_CONTENT_ENCODING_DEFAULT) {
    Owned<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(content.data(), content.size()));
    SetContent(part, stream.get(), encoding);
}

// An attachment's content, read from its file block by block as the message is written.
void SetContentFromFile(GMimePart* part, const std::string& path) {
    FileDescriptor file = OpenAttachment(path);
    Owned<GMimeStream> stream(g_mime_stream_fs_new(std::exchange(file.fd, -1)));  // the stream closes it
    SetContent(part, stream.get());
}

// The transfer encoding of a text part as GMime would choose it; none where GMime must look.
std::optional<GMimeContentEncoding> TextEncoding(std::string_view text) {
    // GMime's own choice, which reads the whole text once more, is needed only where the text is
    // more than ASCII; ASCII takes quoted-printable when a line is too long for mail or begins
    // with "From ", and goes as it is otherwise.
    constexpr size_t kLongestLine = 998;
    bool plain = true;
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            lineStart = i + 1;
        } else if (c >= 0x7F || (c < 0x20 && c != '\t')) {
            return std::nullopt;
        } else if (i - lineStart >= kLongestLine || (i == lineStart && text.substr(i, 5) == "From ")) {
            plain = false;
        }
    }
    return plain ? GMIME_CONTENT_ENCODING_DEFAULT : GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE;
}

// A CR that the body filter leaves is a character of the text, and a reader takes one that
// stands as it is for a line end or drops it: a text that holds one goes as quoted-printable,
// the CR as =0D, unless base64 is the choice (which keeps every byte).
GMimeContentEncoding KeepingCarriageReturns(GMimeContentEncoding encoding, std::string_view text) {
    if (encoding == GMIME_CONTENT_ENCODING_BASE64 || text.find('\r') == std::string_view::npos) return encoding;
    return GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE;
}

// The name and filename parameters of an attachment: one line of text. GMime quotes an ASCII
// name as it stands, and readers decode an encoded word even there: such a name goes in the
// RFC 2231 form, which no reader takes for anything else.
void SetFileName(GMimePart* attachment, const std::string& contentType, const std::string& fileName) {
    const std::string name = HeaderText(fileName);
    g_mime_part_set_filename(attachment, name.c_str());
    if (!LooksEncoded(name)) return;
    GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(attachment));
    const std::string value = ExtendedParameterValue(name);
    g_mime_header_set_raw_value(g_mime_header_list_get_header(headers, "Content-Type"),
                                (" " + contentType + "; name*=" + value + "\n").c_str());
    g_mime_header_set_raw_value(g_mime_header_list_get_header(headers, "Content-Disposition"),
                                (" attachment; filename*=" + value + "\n").c_str());
}

Owned<GMimeObject> NewPart(const MailPart& part) {
    if (part.kind == MailPart::Kind::kText) {
        GMimeTextPart* text = g_mime_text_part_new_with_subtype("plain");
        SetContent(GMIME_PART(text), part.content);
        g_mime_object_set_content_type_parameter(GMIME_OBJECT(text), "charset", kCharset);
        // As it is where the text allows it, else quoted-printable or base64, whichever is shorter.
        const std::optional<GMimeContentEncoding> known = TextEncoding(part.content);
        const GMimeContentEncoding encoding = KeepingCarriageReturns(
            known ? *known : g_mime_part_get_best_content_encoding(GMIME_PART(text), GMIME_ENCODING_CONSTRAINT_7BIT),
            part.content);
        if (encoding == GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE && part.content.find('\r') != std::string::npos) {
            // GMime's encoder drops a CR before an LF; the project's keeps every CR, and gives
            // GMime's bytes for any other text.
            std::string encoded;
            AppendQuotedPrintable(encoded, part.content);
            SetContent(GMIME_PART(text), encoded, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
        }
        g_mime_part_set_content_encoding(GMIME_PART(text), encoding);
        return Owned<GMimeObject>(GMIME_OBJECT(text));
    }
    const size_t slash = part.contentType.find('/');
    GMimePart* attachment = g_mime_part_new_with_type(part.contentType.substr(0, slash).c_str(),
                                                      part.contentType.substr(slash + 1).c_str());
    if (part.filePath.empty()) {
        SetContent(attachment, part.content);
    } else {
        SetContentFromFile(attachment, part.filePath);
    }
    g_mime_object_set_disposition(GMIME_OBJECT(attachment), GMIME_DISPOSITION_ATTACHMENT);
    g_mime_part_set_content_encoding(attachment, GMIME_CONTENT_ENCODING_BASE64);
    SetFileName(attachment, part.contentType, part.fileName);
    return Owned<GMimeObject>(GMIME_OBJECT(attachment));
}

// One text alone is the whole body; anything more is a multipart/mixed in item order.
Owned<GMimeObject> NewBody(const MailMessage& message, const std::string& fingerprintHex) {
    if (message.parts.empty()) return NewPart(MailPart{});
    if (message.parts.size() == 1 && message.parts.front().kind == MailPart::Kind::kText) {
        return NewPart(message.parts.front());
    }
    GMimeMultipart* multipart = g_mime_multipart_new_with_subtype("mixed");
    g_mime_multipart_set_boundary(multipart, ("=-dravlin-" + fingerprintHex).c_str());
    for (const MailPart& part : message.parts) g_mime_multipart_add(multipart, NewPart(part).get());
    return Owned<GMimeObject>(GMIME_OBJECT(multipart));
}

std::string Bracketed(const std::string& id) {
    return "<" + id + ">";
}

// At most how many bytes the message takes: base64 makes four of three, quoted-printable at
// most three of one, and the headers are far below the margin.
uint64_t LargestSize(const MailMessage& message) {
    uint64_t size = 64 * 1024;
    for (const MailPart& part : message.parts) {
        uint64_t content = part.content.size();
        if (const std::optional<platform::HostFileInfo> file =
                part.filePath.empty() ? std::nullopt : platform::QueryFile(part.filePath))
            content = file->size;
        size += content * 3 + 1024;
    }
    return size;
}

// The message written into a held file in the directory.
HeldFile WriteHeld(GMimeObject* message, const std::string& directory) {
    // Beside the mailbox where it can be, else where the system keeps temporary files (a mailbox
    // that is a device or the standard output has no directory to write in).
    std::string place = directory;
    int fd = place.empty() ? -1 : platform::CreateScratchFile(place);
    if (fd < 0) fd = platform::CreateScratchFile(place = g_get_tmp_dir());
    if (fd < 0) throw std::runtime_error("cannot write a temporary file in " + place + ": " + std::strerror(errno));
    // The stream closes the file unless it is written whole.
    Owned<GMimeStream> stream(g_mime_stream_fs_new(fd));
    errno = 0;
    const ssize_t written = g_mime_object_write_to_stream(message, nullptr, stream.get());
    if (written < 0 || g_mime_stream_flush(stream.get()) != 0) {
        throw std::runtime_error("cannot write a temporary file in " + place + ": " +
                                 std::strerror(errno != 0 ? errno : EIO));
    }
    // What GMime answers is not always the count of bytes written: the file knows it.
    struct stat info {};
    if (platform::StatDescriptor(fd, info) != 0) throw std::runtime_error("cannot write a temporary file in " + place);
    g_mime_stream_fs_set_owner(GMIME_STREAM_FS(stream.get()), FALSE);
    return HeldFile(fd, static_cast<uint64_t>(info.st_size));
}

// The common message (one text, addresses that need no quoting) is written here directly, byte
// for byte as GMime's objects write it, which takes a fraction of the time: GMime builds,
// re-parses and frees a tree of objects for every message. The layout of the address lists is
// GMime's, repeated here; a text header that needs encoding or folding, the choice of the
// transfer encoding where it is close and base64 are left to GMime's own functions;
// quoted-printable is the project's encoder, held to GMime's by tests. Any other message is left
// to the objects.
namespace direct {

// The width at which GMime folds a header line.
constexpr size_t kFoldWidth = 78;
// How much of the content GMime's streams hand to a filter at a time.
constexpr size_t kStreamBlock = 4096;

bool IsAtext(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

// A phrase that GMime writes as it stands and never breaks up: words of atext between single
// blanks, no longer than a line.
bool IsPlainPhrase(std::string_view phrase) {
    if (phrase.empty() || phrase.size() > kFoldWidth || phrase.front() == ' ' || phrase.back() == ' ') return false;
    for (size_t i = 0; i < phrase.size(); ++i) {
        if (phrase[i] == ' ' ? phrase[i - 1] == ' ' : !IsAtext(phrase[i])) return false;
    }
    return true;
}

// An address that GMime writes as it stands: a dot-atom at a domain of lower-case ASCII.
bool IsPlainAddress(std::string_view address) {
    const size_t at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == address.size()) return false;
    for (size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        if (i == at || c == '.') continue;
        if (i > at ? !((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') : !IsAtext(c)) return false;
    }
    return true;
}

// A text that GMime writes as it stands in an unstructured header of a line: printable ASCII,
// words between single blanks.
bool IsPlainText(std::string_view text) {
    if (text.empty()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c < 0x20 || c >= 0x7F || (c == ' ' && (i == 0 || text[i - 1] == ' '))) return false;
    }
    return text.back() != ' ';
}

// Header lines as GMime lays them out.
class Headers {
public:
    explicit Headers(std::string& out) : out_(out) {}

    // name: value on one line; false when it would not fit one.
    bool Line(std::string_view name, std::string_view value) {
        if (name.size() + 2 + value.size() > kFoldWidth) return false;
        out_.append(name).append(": ").append(value).push_back('\n');
        return true;
    }

    // An unstructured header of one line of text; false where GMime's objects must write it
    // (an empty text, or one that looks encoded).
    bool Text(std::string_view name, const std::string& value) {
        const std::string text = HeaderText(value);
        if (text.empty() || LooksEncoded(text)) return false;
        if (IsPlainText(text) && Line(name, text)) return true;
        // Encoded and folded by GMime's own functions, as its objects do.
        char* encoded = g_mime_utils_header_encode_text(nullptr, text.c_str(), kCharset);
        const std::string header = std::string(name) + ": " + encoded;
        g_free(encoded);
        char* folded = g_mime_utils_unstructured_header_fold(nullptr, nullptr, header.c_str());
        out_ += folded;
        g_free(folded);
        if (out_.back() != '\n') out_ += '\n';
        return true;
    }

    // An address list, folded where GMime folds it; false when an address is not of the plain
    // kind. An empty list writes no header.
    bool Addresses(std::string_view name, const std::vector<MailAddress>& recipients) {
        bool first = true;
        for (const MailAddress& recipient : recipients) {
            const std::optional<MailAddress> address = WritableRecipient(recipient);
            if (!address) continue;
            if (first) Begin(name);
            if (!first) Append(", ");
            first = false;
            if (!(address->address.empty() ? Group(address->name)
                                           : Mailbox(PhraseOf(address->name), address->address))) {
                return false;
            }
        }
        if (!first) out_.push_back('\n');
        return true;
    }

    bool Mailbox(std::string_view phrase, std::string_view address) {
        if (!IsPlainAddress(address) || (!phrase.empty() && !IsPlainPhrase(phrase))) return false;
        if (phrase.empty()) {
            if (line_ + address.size() > kFoldWidth) Wrap();
            Append(address);
            return true;
        }
        if (line_ + phrase.size() > kFoldWidth && line_ > 1) Wrap();
        Append(phrase);
        if (line_ + address.size() + 3 >= kFoldWidth) {
            out_ += "\n\t<";
            line_ = 2;
        } else {
            Append(" <");
        }
        Append(address);
        Append(">");
        return true;
    }

    void Begin(std::string_view name) {
        out_.append(name).append(": ");
        line_ = name.size() + 2;
    }

    void End() { out_.push_back('\n'); }

private:
    // A group of that name without members.
    bool Group(std::string_view name) {
        if (!IsPlainPhrase(name)) return false;
        if (line_ > 1 && line_ + name.size() + 1 > kFoldWidth) Wrap();
        Append(name);
        Append(": ;");
        return true;
    }

    void Append(std::string_view text) {
        out_.append(text);
        line_ += text.size();
    }

    // A new line, begun with a tab; a blank that ends the line goes.
    void Wrap() {
        if (!out_.empty() && out_.back() == ' ') out_.pop_back();
        out_ += "\n\t";
        line_ = 1;
    }

    std::string& out_;
    size_t line_ = 0;
};

// GMime's choice of transfer encoding for a text part under the 7-bit constraint, made by its
// own filter over the text.
GMimeContentEncoding BestEncoding(std::string_view text) {
    // The filter takes base64 for a text with NUL bytes, or with 8-bit bytes from 17 % of the
    // text on (that share of its length cut to a whole number, so up to a byte less in a short
    // text), and quoted-printable for one with fewer. Where the share is clearly on one side, a
    // count of the bytes tells what the filter's longer reading would.
    constexpr size_t kShortText = 100;
    size_t nul = 0;
    size_t eightBit = 0;
    for (const char c : text) {
        nul += c == '\0';
        eightBit += static_cast<unsigned char>(c) >> 7;
    }
    if (nul == 0 && eightBit > 0 && text.size() >= kShortText && eightBit * 100 < text.size() * 15) {
        return GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE;
    }
    if (nul == 0 && eightBit * 100 > text.size() * 19) return GMIME_CONTENT_ENCODING_BASE64;
    Owned<GMimeFilter> best(g_mime_filter_best_new(GMIME_FILTER_BEST_ENCODING));
    char* out = nullptr;
    size_t outLength = 0;
    size_t outPrespace = 0;
    for (size_t at = 0; at < text.size(); at += kStreamBlock) {
        const size_t length = std::min(kStreamBlock, text.size() - at);
        g_mime_filter_filter(best.get(), const_cast<char*>(text.data() + at), length, 0, &out, &outLength,
                             &outPrespace);
    }
    g_mime_filter_complete(best.get(), nullptr, 0, 0, &out, &outLength, &outPrespace);
    return g_mime_filter_best_encoding(GMIME_FILTER_BEST(best.get()), GMIME_ENCODING_CONSTRAINT_7BIT);
}

// The text in the transfer encoding, by GMime's encoder, block by block as its streams hand it
// over.
template <typename Step, typename Close>
void AppendEncoded(std::string& out, std::string_view text, size_t bound, int state, Step step, Close close) {
    const size_t start = out.size();
    out.resize(start + bound);
    auto* to = reinterpret_cast<unsigned char*>(out.data() + start);
    const auto* from = reinterpret_cast<const unsigned char*>(text.data());
    guint32 save = 0;
    size_t written = 0;
    size_t at = 0;
    for (; at + kStreamBlock < text.size(); at += kStreamBlock) {
        written += step(from + at, kStreamBlock, to + written, &state, &save);
    }
    written += close(from + at, text.size() - at, to + written, &state, &save);
    out.resize(start + written);
}

// The part's headers, the empty line and the text; false when the encoding is none that is
// written here.
bool AppendTextPart(std::string& out, const std::string& text) {
    const std::optional<GMimeContentEncoding> known = TextEncoding(text);
    const GMimeContentEncoding encoding = KeepingCarriageReturns(known ? *known : BestEncoding(text), text);
    out += "Content-Type: text/plain; charset=utf-8\n";
    switch (encoding) {
        case GMIME_CONTENT_ENCODING_DEFAULT:
            out += "\n";
            out += text;
            break;
        case GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE:
            out += "Content-Transfer-Encoding: quoted-printable\n\n";
            AppendQuotedPrintable(out, text);
            break;
        case GMIME_CONTENT_ENCODING_BASE64:
            out += "Content-Transfer-Encoding: base64\n\n";
            AppendEncoded(out, text, GMIME_BASE64_ENCODE_LEN(text.size()) + kStreamBlock, 0,
                          g_mime_encoding_base64_encode_step, g_mime_encoding_base64_encode_close);
            break;
        default: return false;
    }
    // GMime ends a text that does not end a line with a line feed.
    if (!text.empty() && out.back() != '\n') out += '\n';
    return true;
}

}  // namespace direct

// The message's bytes in out when it is of the common kind, written directly; false (and out
// unusable) when GMime's objects must write it.
bool WriteDirectly(const MailMessage& mail, const MailAddress& sender, GDateTime* date, const std::string& messageId,
                   std::string& out) {
    if (mail.parts.size() > 1 || (mail.parts.size() == 1 && mail.parts.front().kind != MailPart::Kind::kText)) {
        return false;
    }
    direct::Headers headers(out);
    headers.Begin("From");
    if (!headers.Mailbox(PhraseOf(sender.name), sender.address)) return false;
    headers.End();
    if (!headers.Addresses("To", mail.to) || !headers.Addresses("Cc", mail.cc) || !headers.Addresses("Bcc", mail.bcc) ||
        !headers.Text("Subject", mail.subject)) {
        return false;
    }
    if (date) {
        char* text = g_mime_utils_header_format_date(date);
        const bool fits = headers.Line("Date", text);
        g_free(text);
        if (!fits) return false;
    }
    if (!headers.Line("Message-Id", Bracketed(messageId))) return false;
    if (!mail.inReplyTo.empty() && !(headers.Line("In-Reply-To", Bracketed(mail.inReplyTo)) &&
                                     headers.Line("References", Bracketed(mail.inReplyTo)))) {
        return false;
    }
    for (size_t i = 0; i < mail.extraHeaders.size(); ++i) {
        const auto& [name, value] = mail.extraHeaders[i];
        // A name given twice is set once by GMime, its first place taking the last value.
        for (size_t j = 0; j < i; ++j) {
            if (g_ascii_strcasecmp(mail.extraHeaders[j].first.c_str(), name.c_str()) == 0) return false;
        }
        if (!headers.Text(name, value)) return false;
    }
    out += "MIME-Version: 1.0\n";
    return direct::AppendTextPart(out, mail.parts.empty() ? std::string() : mail.parts.front().content);
}
}  // namespace

void TimeZone::Release::operator()(GTimeZone* zone) const {
    g_time_zone_unref(zone);
}

TimeZone TimeZone::Local() {
    return TimeZone(g_time_zone_new_local());
}

std::optional<TimeZone> TimeZone::Named(const std::string& identifier) {
    GTimeZone* zone = g_time_zone_new_identifier(identifier.c_str());
    if (zone == nullptr) return std::nullopt;
    return TimeZone(zone);
}

HeldFile::HeldFile(int fd, uint64_t size)
    : file_(new int(fd),
            [](const int* held) {
                ::close(*held);
                delete held;
            }),
      size_(size) {}

namespace {

// A date that cannot be shown gives way to the other one; with neither there is no date.
OwnedDateTime ShownDate(const MailMessage& mail, const TimeZone& zone) {
    OwnedDateTime date = DateTimeOf(mail.date, zone);
    return date ? std::move(date) : DateTimeOf(mail.fallbackDate, zone);
}

// From names one mailbox, always: where the file knows no address one stands in for it.
MailAddress SenderOf(const MailMessage& mail) {
    MailAddress sender = mail.from ? Writable(*mail.from) : MailAddress{};
    if (sender.address.empty()) sender.address = StandInAddress("");
    return sender;
}

std::string MessageIdOf(const MailMessage& mail, const std::string& fingerprint) {
    return mail.messageId.empty() ? fingerprint + "@mail.cim.invalid" : mail.messageId;
}

}  // namespace

MessageKey KeyOfMessage(const MailMessage& mail, const TimeZone& zone) {
    MessageKey key;
    if (const OwnedDateTime date = ShownDate(mail, zone)) {
        key.unixTime = g_date_time_to_unix(date.get());
        key.utcOffset = static_cast<int32_t>(g_date_time_get_utc_offset(date.get()) / G_TIME_SPAN_SECOND);
    }
    // Only a message without an ID of its own needs the digest of its whole content.
    key.messageId = MessageIdOf(mail, mail.messageId.empty() ? Fingerprint(mail) : std::string());
    key.identity = Identity(mail, key.unixTime);
    return key;
}

SerializedMessage SerializeMessage(const MailMessage& mail, const TimeZone& zone, const Holding& holding,
                                   MessageWriting writing) {
    InitGMime();
    SerializedMessage result;
    result.fingerprint = Fingerprint(mail);
    result.seen = mail.seen;
    const MailAddress sender = SenderOf(mail);
    // Where the file knows no address of its own, the mbox "From " line names the mail system.
    if (mail.from && sender.address == mail.from->address) result.envelopeSender = sender.address;
    OwnedDateTime date = ShownDate(mail, zone);
    if (date) result.unixTime = g_date_time_to_unix(date.get());
    result.messageId = MessageIdOf(mail, result.fingerprint);
    result.identity = Identity(mail, result.unixTime);
    const bool held = LargestSize(mail) > holding.memoryLimit;

    if (!held && writing == MessageWriting::kDirectWhereItCan &&
        WriteDirectly(mail, sender, date.get(), result.messageId, result.bytes)) {
        // The room made for the encoder's longest output goes: the message is held until stored.
        result.bytes.shrink_to_fit();
        return result;
    }
    result.bytes.clear();
    Owned<GMimeMessage> message(g_mime_message_new(FALSE));
    GMimeObject* object = GMIME_OBJECT(message.get());
    Owned<InternetAddress> from(NewMailbox(sender));
    internet_address_list_add(g_mime_message_get_from(message.get()), from.get());
    AddRecipients(g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_TO), mail.to);
    AddRecipients(g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_CC), mail.cc);
    AddRecipients(g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_BCC), mail.bcc);
    SetTextHeader(object, "Subject", mail.subject);
    if (date) g_mime_message_set_date(message.get(), date.get());
    g_mime_message_set_message_id(message.get(), result.messageId.c_str());
    if (!mail.inReplyTo.empty()) {
        g_mime_object_set_header(object, "In-Reply-To", Bracketed(mail.inReplyTo).c_str(), nullptr);
        g_mime_object_set_header(object, "References", Bracketed(mail.inReplyTo).c_str(), nullptr);
    }
    for (const auto& [name, value] : mail.extraHeaders) SetTextHeader(object, name.c_str(), value);
    g_mime_message_set_mime_part(message.get(), NewBody(mail, result.fingerprint).get());

    if (held) {
        result.held = WriteHeld(object, holding.directory);
        return result;
    }
    Owned<GMimeStream> stream(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(object, nullptr, stream.get());
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
    result.bytes.assign(reinterpret_cast<const char*>(bytes->data), bytes->len);
    return result;
}

bool WrittenDirectly(const MailMessage& mail, const TimeZone& zone) {
    InitGMime();
    const OwnedDateTime date = ShownDate(mail, zone);
    std::string bytes;
    return LargestSize(mail) <= Holding{}.memoryLimit &&
           WriteDirectly(mail, SenderOf(mail), date.get(), MessageIdOf(mail, Fingerprint(mail)), bytes);
}

namespace {

// A held message's bytes from offset on, at most length of them.
std::string ReadHeld(const HeldFile& held, uint64_t offset, size_t length) {
    std::string bytes(length, '\0');
    size_t done = 0;
    while (done < length) {
        const ssize_t got =
            ::pread(held.Descriptor(), bytes.data() + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

// The held message with its header block replaced: a new held file of the new block and the
// rest of the old file, copied a block at a time.
HeldFile ReplaceHeldHeader(const HeldFile& held, size_t headerLength, const std::string& header) {
    const std::string place = g_get_tmp_dir();
    const int fd = platform::CreateScratchFile(place);
    const auto failure = [&place](int error) {
        return std::runtime_error("cannot write a temporary file in " + place + ": " + std::strerror(error));
    };
    if (fd < 0) throw failure(errno);
    HeldFile replaced(fd, held.Size() - headerLength + header.size());
    if (const int error = platform::WriteEvery(fd, header); error != 0) throw failure(error);
    constexpr size_t kBlock = size_t{1} << 20;
    for (uint64_t at = headerLength; at < held.Size(); at += kBlock) {
        const std::string block = ReadHeld(held, at, static_cast<size_t>(std::min<uint64_t>(kBlock, held.Size() - at)));
        if (block.empty()) throw failure(errno != 0 ? errno : EIO);
        if (const int error = platform::WriteEvery(fd, block); error != 0) throw failure(error);
    }
    return replaced;
}

}  // namespace

void ReplaceMessageId(SerializedMessage& message, const std::string& messageId) {
    // GMime writes the header on one line of its own in the message's header block, which a
    // held message holds at its start too.
    constexpr size_t kLongestHeader = size_t{1} << 20;
    std::string header =
        message.held.IsHeld()
            ? ReadHeld(message.held, 0, static_cast<size_t>(std::min<uint64_t>(kLongestHeader, message.held.Size())))
            : std::string();
    std::string& bytes = message.held.IsHeld() ? header : message.bytes;
    const size_t headerEnd = bytes.find("\n\n");
    if (message.held.IsHeld()) header.resize(std::min(header.size(), headerEnd + 1));
    const std::string old = "Message-Id: <" + message.messageId + ">\n";
    size_t at = bytes.rfind("\n" + old, headerEnd);
    at = bytes.starts_with(old) ? 0 : at == std::string::npos ? at : at + 1;
    if (headerEnd == std::string::npos || at == std::string::npos) {
        throw std::logic_error("no Message-ID header in the message written");
    }
    const size_t headerLength = header.size();
    bytes.replace(at, old.size(), "Message-Id: <" + messageId + ">\n");
    if (message.held.IsHeld()) message.held = ReplaceHeldHeader(message.held, headerLength, header);
    FieldDigest add;
    add(message.fingerprint);
    add(messageId);
    message.fingerprint = add.Hex(32);
    message.messageId = messageId;
}

}  // namespace dravlin::mail
