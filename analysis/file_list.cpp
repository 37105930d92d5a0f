#include "analysis/file_list.h"

#include <algorithm>
#include <memory>

#include "analysis/call_events.h"
#include "analysis/day_loader.h"
#include "analysis/log_line.h"
#include "analysis/log_reader.h"
#include "analysis/log_state.h"
#include "analysis/session.h"
#include "analysis/session_ids.h"
#include "analysis/task_log.h"
#include "analysis/transfer_line.h"
#include "config/config_records.h"
#include "foundation/numbers.h"
#include "foundation/paths.h"
#include "foundation/wide_int.h"

namespace qv {

namespace {

// A received fax counts as a received file (its file and bytes), wherever
// its call was read from: it is listed as one, after the files of the
// mailer's own lines. Its size is what the call received beyond those.
void AddReceivedFax(const Session_T& Session) {
    if (!Session.FaxCall || Session.FaxFile.empty() || FileCount >= MAX_SESSION_FILES ||
        FileCount >= FileTable.size() || !FileTable[FileCount]) {
        return;
    }
    int64_t listed = 0;
    for (uint16_t i = 1; i < FileCount; ++i) {
        if (FileTable[i] && FileTable[i]->Direction == recv) {
            AddSaturating(listed, FileTable[i]->Size);
        }
    }
    FileEntry_T& fax = *FileTable[FileCount];
    fax = FileEntry_T{};
    fax.Name = Options.NoPathsInFilelist ? ExtractFileName(Session.FaxFile) : Session.FaxFile;
    fax.Size = std::max<int64_t>(HeldInt64(WideInt{Session.BytesReceived} - listed), 0);
    fax.Direction = recv;
    ++FileCount;
    if (FileTable.size() <= FileCount) {
        FileTable.resize(size_t(FileCount) + 1);
    }
    FileTable[FileCount] = std::make_unique<FileEntry_T>();
}

} // namespace

FileListResult_T RebuildSessionFileList(const Session_T& Session) {
    LogReader log;
    if (!OpenTaskMailerLog(log, Session.Task % MAX_TASK_SLOTS, ViewDate.Month)) {
        ClearFileList();
        return FileListResult_T::LogNotOpened;
    }
    return RebuildSessionFileList(Session, log);
}

FileListResult_T RebuildSessionFileList(const Session_T& Session, LogReader& log) {
    ClearFileList();
    SetMailerLogType(TaskCfg[Session.Task % MAX_TASK_SLOTS].MailerType);
    log.Seek(Session.LogOffset);
    std::string line;
    std::string_view v;
    bool first = true;
    bool mailing = false;
    // A log that names each line's session: only the lines of this one count.
    const bool byId = LogNamesSessionIds();
    std::string id;
    while (log.ReadLine(v)) {
        if (byId) {
            if (first) {
                id.assign(LineSessionId(v));
            } else if (LineSessionId(v) != id) {
                continue;
            }
        }
        line.assign(v);
        uint8_t& column = MsgColumn;
        if (!IsMailerValidLine(line, CurMailerType, column)) {
            first = false;
            continue;
        }
        // The call's own start line begins the list; the next ring or dial
        // line belongs to another call and ends it, as in the log extract.
        if (!first) {
            uint8_t c = MsgColumn;
            bool m = mailing;
            if (IsSessionEndLine(line, CurMailerType, true, c, m) &&
                !IsSessionEndLine(line, CurMailerType, false, c, m)) {
                break;
            }
        }
        first = false;
        if (ParseTransferLine(line, *FileTable[FileCount], log, false)) {
            FileEntry_T& done = *FileTable[FileCount];
            if (Options.NoPathsInFilelist) {
                done.Name = ExtractFileName(done.Name);
            }
            if (FileCount >= MAX_SESSION_FILES) {
                // The last file counts like the others: entries 1..FileCount-1.
                ++FileCount;
                break;
            }
            ++FileCount;
            if (FileTable.size() <= FileCount) {
                FileTable.resize(size_t(FileCount) + 1);
            }
            FileTable[FileCount] = std::make_unique<FileEntry_T>();
        }
        uint8_t c = MsgColumn;
        if (IsSessionEndLine(line, CurMailerType, false, c, mailing)) {
            break;
        }
    }
    AddReceivedFax(Session);
    return FileListResult_T::Built;
}

} // namespace qv
