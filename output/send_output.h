#pragma once
// Delivering a finished report or statistics (its text, made in this
// process and handed over in memory) to where the user wants it: a text file,
// a netmail to one recipient, an echomail in a packet, or the screen. The mailer's rescan flag and
// the TOSS semaphore are made only after the message or packet was written whole.
//
// The questions of an interactive run (the file's name, overwrite or
// append) and the screen are the front end's: it hands them in as OutputUi_T.
// In batch mode none of them is asked.
#include <cstdint>
#include <functional>
#include <string>

#include "config/config_records.h"
#include "output/output_kind.h"

namespace qv {

enum class Delivery_T : uint8_t {
    Delivered,
    Cancelled, // the user chose not to write (Esc): no failure
    Failed,    // said on screen or console and written to the program log
};

struct OutputUi_T {
    // Edits the text file's name; false on Esc.
    std::function<bool(std::string& Name)> AskTextName;
    // An existing file: 1 overwrite, 2 append, 0 write nothing.
    std::function<uint8_t(bool PreferOverwrite)> AskOverwrite;
    // Shows Text under Title; false when it could not be shown.
    std::function<bool(const std::string& Text, const std::string& Title)> ShowOnScreen;
    // Chooses what a report or statistics covers: the scope (1 current task,
    // 2 all tasks mixed, 3 all tasks separate; 0 Esc), the number of days
    // (0 Esc) and the output kind (false on Esc). What is "report" or
    // "statistics" in the current language.
    std::function<uint8_t()> ChooseScope;
    std::function<uint16_t()> ChooseDays;
    std::function<bool(std::string_view What, Output_T& Kind)> ChooseKind;
};

// What every delivery of a run shares.
struct OutputEnv_T {
    std::string Pid;        // the program's name and version
    std::string ConfigPath; // a packet with a password gets no wider rights
    OutputUi_T Ui;          // used in interactive mode only
};

struct OutputJob_T {
    Output_T Kind = Outp_TXT;
    uint8_t Task = 0; // for $TASK$ in the text file's name
    const ReportRecipient_T* Recipient = nullptr;
    std::string NmSubject, EmSubject; // $TASK$ and $DATE$ already expanded
    std::string TextName;             // REPORT_TEXT or STATIST_TEXT
    std::string Title;                // of the screen window
};

// A text file is written whole or not at all: a new or overwritten file is
// replaced only once the text is on disk, and text appended to an existing
// file is taken back (the file cut to its old length) when it cannot be
// written whole, as on a full disk. Runs at once that write to one file each
// keep their text: a new file is created only where none exists (else the
// text is appended to the one another run made), and appends take turns
// under the file's lock (flock).
Delivery_T SendOutput(const std::string& Text, const OutputJob_T& Job, const OutputEnv_T& Env);

// Appends Bytes to the existing file Path under its lock, all or nothing: 0,
// or the errno of the failure after the file was cut back to its old length
// (unless a writer that does not lock appended after this text meanwhile:
// cutting would take that away too).
int AppendWhole(const std::string& Path, std::string_view Bytes);

// The directory checks, with their messages and program-log lines; in batch
// mode the console line of what is being made follows a good check.
bool CheckPktPath();
bool CheckNetmailPath(const ReportRecipient_T& Recipient);

} // namespace qv
