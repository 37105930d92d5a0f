#pragma once
// Whether a session's log lines hold the search texts. A mailer session is
// read in its task's mailer log from the offset of its first line up to the
// line that ends it; a BBS caller's visit is first found in the BBS log by
// time. Each log stays open for the whole of one search, so filtering a day
// of many sessions opens each log once and only seeks between sessions.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qv {

class LogReader;
struct SearchQuery_T;

// The logs one search reads, each opened once (a log that cannot be opened
// is not tried again). Owns its readers; closes them when it goes.
class SearchLogs_T {
  public:
    SearchLogs_T();
    ~SearchLogs_T();
    SearchLogs_T(const SearchLogs_T&) = delete;
    SearchLogs_T& operator=(const SearchLogs_T&) = delete;

    // The open log of that path; nullptr when it cannot be opened.
    LogReader* Open(const std::string& Path);

  private:
    std::vector<std::pair<std::string, std::unique_ptr<LogReader>>> logs_;
};

struct TextsFound_T {
    bool Text1 = false;
    bool Text2 = false;
};

// Reads the lines from the log's position on up to and including the line
// that ends the session (BbsVisit: the caller's log-off line), up to the line
// that starts the next call, or to the end of the file, looking for the texts (Query's texts are
// upper-cased already when the search ignores case; an empty text is never found). Where the
// user-described log names each line's session, only the lines of the first line's session count.
TextsFound_T ScanSessionLines(LogReader& Log, bool BbsVisit, const SearchQuery_T& Query);

// The result of the two findings under Link.
bool LinkResult(uint8_t Link, const TextsFound_T& Found);

// Whether session Index (1..SessionCount) of the loaded day matches Query.
// A log that cannot be opened, or a visit not found, is no match and shows
// no message (the loader has reported a missing log).
bool SessionMatches(uint32_t Index, const SearchQuery_T& Query, SearchLogs_T& Logs);

} // namespace qv
