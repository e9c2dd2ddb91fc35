#include "cli/export_plan.h"

#include "cli/cabinet_listing.h"
#include "cli/convert_plan.h"
#include "cli/own_output.h"
#include "mail/mailbox_names.h"
#include "platform/file_search.h"
#include "platform/paths.h"
#include "platform/windows1252.h"
#include "web/archive_manifest.h"

namespace dravlin::cli {
namespace {

// Stems unique within a mailbox, letters compared without regard to case: two sources of the
// same name from different directories do not share .eml files. Each is the source file's name
// as every export names its files (mail::ExportName).
class Stems {
public:
    std::string For(std::string_view path) {
        return distinct_.For(mail::ExportName(platform::NamePart(path), mail::MailboxFormat::kEml));
    }

private:
    mail::DistinctNames distinct_{"-"};
};

void AddFiles(ExportPlan& plan, size_t mailbox, const std::vector<std::string>& files, bool messagesOnly,
              Stems& stems) {
    for (const std::string& file : files) {
        plan.jobs.push_back(ExportJob{file, mailbox, stems.For(file), false, messagesOnly});
    }
}

void PlanCabinet(const ExportSettings& settings, ExportPlan& plan) {
    CabinetRunFolders run = ListRunFolders(*settings.cabinet);
    plan.failure = std::move(run.failure);
    plan.skippedFolders = std::move(run.skippedFolders);
    if (!plan.failure.empty()) return;
    const std::vector<CabinetFolder>& folders = run.folders;
    std::vector<std::string> names;
    for (const CabinetFolder& folder : folders) names.push_back(platform::Windows1252ToUtf8(folder.name));
    const std::string& destination = MailboxPathOf(settings);
    if (settings.html) {
        for (size_t i = 0; i < folders.size(); ++i) {
            plan.mailboxes.push_back(PlannedMailbox{destination, false, names[i]});
            Stems stems;
            AddFiles(plan, i, platform::FindFiles(platform::JoinPath(folders[i].path, "*.*")), true, stems);
        }
        return;
    }
    const mail::MailboxFormat format = FormatOf(settings);
    const std::vector<std::string> mailboxNames = mail::MailboxNames(
        names, format, settings.utf8Folders ? mail::FolderNameCharset::kUtf8 : mail::FolderNameCharset::kModifiedUtf7);
    if (format == mail::MailboxFormat::kMaildir) {
        // The Maildir given is the top of the Maildir++ folders, a mailbox of its own (empty).
        plan.mailboxes.push_back(PlannedMailbox{destination, false});
    }
    for (size_t i = 0; i < folders.size(); ++i) {
        const bool maildir = format == mail::MailboxFormat::kMaildir;
        plan.mailboxes.push_back(
            PlannedMailbox{platform::JoinPath(destination, (maildir ? "." : "") + mailboxNames[i]), maildir});
        Stems stems;
        AddFiles(plan, plan.mailboxes.size() - 1, platform::FindFiles(platform::JoinPath(folders[i].path, "*.*")), true,
                 stems);
    }
}

// The files of the mailboxes, those of an earlier export into the same place included: they are
// never read as sources, so a run never exports its own output (and reports it as no message).
void LeaveOutOwnOutput(ExportPlan& plan, const ExportSettings& settings) {
    OwnOutput output;
    if (settings.html) {
        // The files that the manifest of an earlier archive there names, the copied attachments
        // included, and the manifest itself; anything else in it (a cabinet, a user's files) is
        // a source like any other. Without a manifest there is no archive, and the run refuses
        // the directory.
        std::vector<web::ManifestEntry> entries;
        std::string ignored;
        if (web::ReadManifest(*settings.html, entries, ignored) == web::ManifestFound::kRead) {
            output.AddFile(platform::JoinPath(*settings.html, web::kManifestName));
            for (const web::ManifestEntry& entry : entries) {
                if (!entry.directory) output.AddFile(platform::JoinPath(*settings.html, entry.path));
            }
        }
    }
    for (const PlannedMailbox& mailbox : plan.mailboxes) {
        if (settings.html) break;  // its "mailboxes" are the archive's directory
        switch (FormatOf(settings)) {
            case mail::MailboxFormat::kMbox: output.AddFile(mailbox.path); break;
            case mail::MailboxFormat::kEml: output.AddDirectory(mailbox.path, ".eml"); break;
            case mail::MailboxFormat::kMaildir:
                for (const char* part : {"tmp", "new", "cur"})
                    output.AddDirectory(platform::JoinPath(mailbox.path, part));
                break;
        }
    }
    std::erase_if(plan.jobs, [&](const ExportJob& job) { return !job.notFound && output.Holds(job.source); });
}

}  // namespace

std::string CheckExportSettings(const ExportSettings& settings) {
    const int destinations =
        settings.mbox.has_value() + settings.maildir.has_value() + settings.eml.has_value() + settings.html.has_value();
    if (destinations != 1) return "give exactly one of --mbox, --maildir, --eml and --html";
    if (settings.cabinet && !settings.sources.empty()) return "give either SOURCEs or --cabinet, not both";
    if (!settings.cabinet && settings.sources.empty()) return "give SOURCEs or --cabinet";
    if (MailboxPathOf(settings).empty()) return "the destination is empty";
    // A cabinet's folders become mbox files of their own in a directory; the standard output is
    // one stream.
    if (settings.cabinet && settings.mbox == kStandardOutputName) {
        return "--mbox - writes one mailbox; with --cabinet give the directory of the folders' mbox files";
    }
    if (settings.utf8Folders && !settings.maildir) return "--utf8-folders names the folders of a --maildir";
    return {};
}

mail::MailboxFormat FormatOf(const ExportSettings& settings) {
    if (settings.maildir) return mail::MailboxFormat::kMaildir;
    if (settings.eml) return mail::MailboxFormat::kEml;
    return mail::MailboxFormat::kMbox;
}

const std::string& MailboxPathOf(const ExportSettings& settings) {
    if (settings.maildir) return *settings.maildir;
    if (settings.eml) return *settings.eml;
    if (settings.html) return *settings.html;
    return *settings.mbox;
}

ExportPlan PlanExport(const ExportSettings& settings) {
    ExportPlan plan;
    if (settings.cabinet) {
        PlanCabinet(settings, plan);
        LeaveOutOwnOutput(plan, settings);
        return plan;
    }
    // "--mbox -": the standard output, as "-o -" is for convert.
    plan.mailboxes.push_back(
        PlannedMailbox{settings.mbox ? OutputPathOf(*settings.mbox) : MailboxPathOf(settings), false, "Messages"});
    Stems stems;
    for (const std::string& source : settings.sources) {
        const std::vector<std::string> files = platform::FindFiles(source);
        if (files.empty()) {
            plan.jobs.push_back(ExportJob{source, 0, "", true, false});
            continue;
        }
        AddFiles(plan, 0, files, false, stems);
    }
    LeaveOutOwnOutput(plan, settings);
    return plan;
}

}  // namespace dravlin::cli
