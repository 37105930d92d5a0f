// The configuration reader from any bytes: the text before the first NUL is
// QUORV.CFG, the rest the file its INCLUDE lines name as INC.CFG (which may
// hold COLOR lines and INCLUDE lines of its own). Nothing may crash, whatever
// the keywords and values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/config_reader.h"
#include "config/config_records.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/strings.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace qv;
    const std::string_view bytes = fuzz::AsText(Data, Size);
    // The program log would be opened wherever the input says.
    if (UpCaseAscii(bytes).find("QV_LOG") != std::string::npos) {
        return 0;
    }
    const auto [main, include] = fuzz::SplitAtNul(bytes);
    RunEnv.ProgramDir = fuzz::ScratchDir();
    RunEnv.TempDir = fuzz::ScratchDir() + "QUORVTMP/";
    RunEnv.WorkMode = Size == 0 || Data[0] % 2 == 0 ? ModeInteractive : ModeAuto;
    ResetConfiguration();
    fuzz::WriteScratchFile("INC.CFG", include);
    const std::string path = fuzz::WriteScratchFile("QUORV.CFG", main);
    ConfigIo_T io;
    size_t said = 0;
    io.Message = [&](std::string_view Text) { said += Text.size(); };
    io.Console = [&](std::string_view Text) { said += Text.size(); };
    const ConfigStatus status = ReadConfigFile(path, io);
    (void)ConfigExitCode(status);
    CloseProgramLog();
    return 0;
}
