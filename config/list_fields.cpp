#include "config/list_fields.h"

#include <vector>

#include "config/cfg_text.h"
#include "config/keyword_rows.h"
#include "config/value_forms.h"
#include "foundation/strings.h"

namespace qv {

FaxCaller_T ReadFaxCallerFields(std::string_view Value) {
    const RowValue_T F(KeywordId::FAX_CALLER, Value);
    return {F.Text(0), F.Cut(1)};
}

FaxNrReplace_T ReadFaxNrReplaceFields(std::string_view Value) {
    const RowValue_T F(KeywordId::REPLACE_IN_FAXNR, Value);
    return {F.Cut(0), F.Cut(1)};
}

ReportToFields_T ReadReportToFields(std::string_view Value) {
    const RowValue_T F(KeywordId::REPORT_TO, Value);
    ReportToFields_T R;
    R.Name = F.Cut(0);
    R.Address = F.Text(1);
    for (size_t I = 2; I < F.Fields.size(); ++I) {
        const std::string_view Field = TrimTrailingBlanksView(F.Fields[I]);
        if (Field.empty()) continue;
        const std::string Upper = UpCaseAscii(Field);
        const bool SlashFlag =
            Upper == "/CRA" || Upper == "/HLD" || Upper == "/IMM" || Upper == "/DIR";
        if (Field.front() != '-' && !SlashFlag) {
            R.Template = std::string(Field);
            continue;
        }
        const std::string Flag = Upper.substr(1, 3);
        if (Flag == "CRA") R.Crash = 1;
        if (Flag == "HLD") R.Hold = 1;
        if (Flag == "IMM") R.Immediate = 1;
        if (Flag == "DIR") R.Direct = 1;
    }
    return R;
}

FaxLogFields_T ReadFaxLogFields(std::string_view Value) {
    const RowValue_T Row(KeywordId::FAX_LOG, Value);
    FaxLogFields_T F;
    F.Kind = FaxLogKindByName(Row.At(0));
    F.Path = std::string(TrimTrailingBlanksView(Row.At(1)));
    F.Title = Row.Text(2);
    return F;
}

LogLineFields_T ReadLogLineFields(KeywordId Keyword, std::string_view Value) {
    LogLineFields_T F;
    F.Path = TrimTrailingBlanksView(TakeField(Value, ','));
    F.Title = TrimTrailingBlanksView(TakeField(Value, ','));
    // Only LOG's title may stand in quotes; a task log's keeps them.
    if (Keyword == KeywordId::LOG) F.Title = StripQuotesView(F.Title);
    F.CutFields = Value;
    return F;
}

} // namespace qv
