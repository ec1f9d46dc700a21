/*
 * Renders variable rows as tab-separated text, indented by depth, and searches their names and
 * values in either direction with wrap-around.
 */
#include "debug/VariableRows.h"

#include <algorithm>

#include "debug/Variable.h"
#include "editor/TextObj.h"

namespace {

std::string Folded(std::string_view text, bool fold)
{
    std::string folded(text);
    if (fold)
        std::transform(folded.begin(), folded.end(), folded.begin(), TextObj::FoldCase);
    return folded;
}

bool RowHolds(const Variable &row, std::string_view needle, const VariableSearch &how)
{
    return TextObj::Holds(Folded(row.Name(), how.ignore_case), needle, how.whole_word) ||
           TextObj::Holds(Folded(row.ValueText(), how.ignore_case), needle, how.whole_word);
}

}  // namespace

std::string VariableRows_Text(const std::vector<Variable *> &rows)
{
    std::string text;
    for (const Variable *row : rows)
        text += std::string(2 * row->Depth(), ' ') + row->Name() + '\t' + row->TypeName() + '\t' +
                row->ValueText() + '\n';
    return text;
}

int VariableRows_Find(const std::vector<Variable *> &rows, int from, std::string_view text,
                      const VariableSearch &how)
{
    const int count = static_cast<int>(rows.size());
    const std::string needle = Folded(text, how.ignore_case);
    if (needle.empty() || !count)
        return -1;
    // Adding count - 1 modulo count steps back by one without going negative: with 5 rows, row 0
    // leads to 4.
    const int step = how.forward ? 1 : count - 1;
    // An out-of-range start is placed so that the first step lands on row 0 going forward or on
    // the last row going back. A valid start row is itself tried last.
    int row = from < 0 || from >= count ? (how.forward ? count - 1 : 0) : from;
    for (int tried = 0; tried < count; ++tried) {
        row = (row + step) % count;
        if (RowHolds(*rows[row], needle, how))
            return row;
    }
    return -1;
}
