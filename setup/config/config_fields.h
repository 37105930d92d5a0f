#pragma once
// The keywords whose value is one text, switch or number of SetupConfig_T:
// where the value lives and how wide it may be. The reader and the writer
// both go through this table, so they cannot disagree about a field.
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/config/setup_config.h"

namespace qv::setup {

enum class FieldType : uint8_t { Text, Flag, Byte, Word, Long };

struct SimpleField_T {
    std::string_view Keyword;
    FieldType Type;
    size_t Width; // texts are cut to it when read
    std::string SetupConfig_T::*Text = nullptr;
    uint8_t SetupConfig_T::*Byte = nullptr; // switches and bytes
    uint16_t SetupConfig_T::*Word = nullptr;
    int32_t SetupConfig_T::*Long = nullptr;
};

// The entry of the keyword at KeywordIndex; nullptr for the keywords with
// values of their own form (lists, logs, FAX_LOG, START_APP, INCLUDE).
const SimpleField_T* SimpleField(int KeywordIndex);

} // namespace qv::setup
