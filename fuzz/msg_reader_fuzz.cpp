// A stored message (*.MSG) from any bytes: the header fields the new-mail
// mark reads, and the text a mail is made from, never read outside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

#include "fuzz/fuzz_support.h"
#include "output/msg_reader.h"
#include "output/msg_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace qv;
    const std::string path = fuzz::WriteScratchFile("1.MSG", fuzz::AsText(Data, Size));
    MailFlags_T flags;
    ReadMsgAttributes(path, flags);
    std::string to;
    if (ReadMsgToName(to, path) == 0 && to.size() > 36) {
        std::abort(); // the field is 36 bytes
    }
    std::string text;
    std::error_code error;
    ReadMessageText(path, text, error);
    return 0;
}
