// One forum message of the common kind (a text of some kilobytes with a few 8-bit characters,
// two recipients, the forum's headers) made into its bytes: written directly, and by GMime's
// objects alone, which the direct way replaces for such messages and gives the same bytes as;
// and the two pieces of the direct way that read the whole text.
#include <benchmark/benchmark.h>

#include <string>

#include "mail/mime_writer.h"
#include "mail/quoted_printable.h"
#include "mail/sha1.h"

namespace dravlin::bench {
namespace {

mail::MailMessage ForumMessage(size_t textBytes) {
    mail::MailMessage message;
    message.subject = "Sourdough starter keeps failing";
    message.from = mail::MailAddress{"H\xC3\xA9l\xC3\xA8ne Martin", "76543.210@compuserve.com"};
    message.to = {mail::MailAddress{"Ruth Abernathy", "72333.800@compuserve.com"},
                  mail::MailAddress{"Paul Dubois", "70712.3003@compuserve.com"}};
    message.date = engine::CimDateTime{48, 2, 6, 6, 6, 25};
    message.messageId = "1525159.4.cooking@forum.cim.invalid";
    message.inReplyTo = "1525158.4.cooking@forum.cim.invalid";
    message.extraHeaders = {{"X-CIM-Forum", "Bakers' Corner Forum"}, {"X-CIM-Section", "Breads & Doughs"}};
    std::string text;
    while (text.size() < textBytes)
        text += "People weather new even give than, camera take memory caf\xC3\xA9 sm\xC3\xB6rg\n";
    message.parts = {mail::MailPart{mail::MailPart::Kind::kText, "", "", text}};
    return message;
}

void SerializeForumMessage(benchmark::State& state, mail::MessageWriting writing) {
    const mail::MailMessage message = ForumMessage(static_cast<size_t>(state.range(0)));
    const std::optional<mail::TimeZone> zone = mail::TimeZone::Named("UTC");
    for (auto _ : state) {
        const mail::SerializedMessage written = mail::SerializeMessage(message, *zone, {}, writing);
        benchmark::DoNotOptimize(written.bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void SerializeDirectly(benchmark::State& state) {
    SerializeForumMessage(state, mail::MessageWriting::kDirectWhereItCan);
}

void SerializeByObjects(benchmark::State& state) {
    SerializeForumMessage(state, mail::MessageWriting::kObjectsAlone);
}

// The two pieces that read the whole text: its quoted-printable form and the digest of it.
void QuotedPrintableText(benchmark::State& state) {
    const std::string text = ForumMessage(static_cast<size_t>(state.range(0))).parts.front().content;
    std::string out;
    for (auto _ : state) {
        out.clear();
        mail::AppendQuotedPrintable(out, text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void Sha1Text(benchmark::State& state, mail::Sha1::Blocks blocks) {
    const std::string text(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        mail::Sha1 sha(blocks);
        sha.Update(text);
        benchmark::DoNotOptimize(sha.Final());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(QuotedPrintableText)->Arg(32768);
BENCHMARK_CAPTURE(Sha1Text, fastest, mail::Sha1::Blocks::kFastest)->Arg(32768);
BENCHMARK_CAPTURE(Sha1Text, glib, mail::Sha1::Blocks::kGLib)->Arg(32768);
BENCHMARK(SerializeDirectly)->Arg(512)->Arg(4096)->Arg(32768);
BENCHMARK(SerializeByObjects)->Arg(512)->Arg(4096)->Arg(32768);

}  // namespace dravlin::bench

BENCHMARK_MAIN();
