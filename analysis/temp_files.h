#pragma once
// Numbered scratch files QUORV01.TMP .. QUORV20.TMP handed out by slot, so that
// reports and statistics can build intermediate files without clashing. As
// every scratch file, a slot's file belongs to its run: its name carries the
// process id ("QUORV07-4711.TMP" for slot 7, foundation/scratch_files.h), so
// runs at once in one program directory never take each other's file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

inline constexpr int TEMP_FILE_SLOTS = 20;

struct TempFiles_T {
    std::array<uint8_t, TEMP_FILE_SLOTS + 1> InUse{}; // 1..20; 0 unused
    std::string Dir;                                  // ends in '/'
};

extern TempFiles_T TempFiles;

// The name of slot n (1..20) of this run.
std::string TempFileSlotName(const TempFiles_T& Slots, int n);

// The name of the first free slot, now taken, its file created empty (O_EXCL);
// empty when all are taken or the file cannot be created.
std::string AllocTempFileName(TempFiles_T& Slots);
// Gives a name back: when it names a slot in use, the slot is freed and its file
// deleted; anything else is ignored.
void FreeTempFileName(std::string_view Name, TempFiles_T& Slots);
// Frees every slot and deletes the files of this run's slots (the exit
// procedure: a run ended in the middle of a report leaves none behind).
void FreeAllTempFiles(TempFiles_T& Slots);

// Creates or empties a text file; on failure tells the user why and returns
// false.
bool CreateTextFile(const std::string& Path);

} // namespace qv
