#pragma once
// The keywords whose value is one text, switch or number of SetupConfig_T:
// where the value lives. What the value is (its form, its width, which of
// its lines count) is the keyword's row in config/value_rows.h; the reader,
// the writer and the dialogs take it from there.
#include <cstdint>
#include <string>
#include <string_view>

#include "config/value_rows.h"
#include "setup/config/setup_config.h"

namespace qv::setup {

enum class FieldType : uint8_t { Text, Flag, Byte, Word, Long };

struct SimpleField_T {
    std::string_view Keyword;
    const ValueRow_T* Row = nullptr;
    FieldType Type = FieldType::Text; // the member's kind; a byte is a Flag for a switch
    size_t Width = 0;                 // the row's width; no width of its own: any text
    std::string SetupConfig_T::*Text = nullptr;
    uint8_t SetupConfig_T::*Byte = nullptr; // switches and bytes
    uint16_t SetupConfig_T::*Word = nullptr;
    int32_t SetupConfig_T::*Long = nullptr;
};

// The entry of the keyword at KeywordIndex; nullptr for the keywords with
// values of their own form (lists, logs, FAX_LOG, START_APP, INCLUDE).
const SimpleField_T* SimpleField(int KeywordIndex);

} // namespace qv::setup
