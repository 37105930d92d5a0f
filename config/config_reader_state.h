#pragma once
// Inside the configuration reader: the state of one reading run, shared by
// the line reader, the keyword handlers and the completion step.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "config/config_reader.h"
#include "config/keyword_rows.h"
#include "config/log_types.h"

namespace qv::cfg {

struct ReadState_T {
    const ConfigIo_T& Io;
    std::string FileName;              // the file being read, as named
    int LineNo = 0;                    // its physical line, from 1
    bool InInclude = false;            // INCLUDE is known only in the main file
    std::string Keyword;               // the keyword of the line, upper-cased
    const KeywordRow_T* Row = nullptr; // and its row
    // Titles of the MAILER_LOG and BBS_LOG lines per task, and of FAX_LOG,
    // for SHOW_ALL: a general line titles every task, a "[n]" line task n.
    std::array<std::string, MAX_TASK_SLOTS> MailerLogTitles;
    std::array<std::string, MAX_TASK_SLOTS> BbsLogTitles;
    std::string FaxLogTitle;
    bool ShowAll = false;

    explicit ReadState_T(const ConfigIo_T& TheIo) : Io(TheIo) {}

    void Message(std::string_view Text) const;
    // Text followed by where the line stands ("File: ...", "Line (n)").
    void MessageAtLine(std::string_view Text) const;
    bool Interactive() const;
};

using KeywordHandler = void (*)(ReadState_T& State, std::string_view Value);

struct Keyword_T {
    std::string_view Name; // its row's
    KeywordHandler Handler;
};

// Every keyword in the order the reader tries them.
std::span<const Keyword_T> ConfigKeywords();
const Keyword_T* FindKeyword(std::string_view UpperName);

// INCLUDE: reads the named file in place of the line.
void ReadIncludeFile(ReadState_T& State, std::string_view Value);

// The completion step after the last line.
ConfigStatus CompleteConfig(ReadState_T& State);

// Appends Path to LogList while the list has room and the file exists. With
// Unique, a file that the list already offers is not added a second time.
void AddLogListEntry(const std::string& Path, std::string_view Title,
                     const LogListEntry_T& Settings, bool Unique);

} // namespace qv::cfg
