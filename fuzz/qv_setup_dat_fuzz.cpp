// QV_SETUP.DAT from any bytes: a module file whose counts or offsets do not
// fit its blocks gives "not found" for those texts, never a read outside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "setup/screen/language_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace qv::setup;
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    for (const std::string_view Module : TextModuleNames) {
        if (LoadTextModuleFromBytes(Module, Bytes).Status != TextModuleLoad::Loaded) continue;
        for (const TextLanguage Language : {TextLanguage::English, TextLanguage::German}) {
            SelectTextBlock(Language);
            if (LanguageTexts.TextIndex.size() > MAX_TEXTS) std::abort();
            SetTextParams("%2%3", "%4", "x", std::string(90, 'p'));
            for (const TextIndexEntry_T& Entry : LanguageTexts.TextIndex)
                if (GetText(Entry.Id).size() > 255) std::abort();
            GetText(0);
            GetText(-1);
            GetText(65535);
        }
    }
    FreeTextModule();
    return 0;
}
