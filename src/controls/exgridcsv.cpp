// Export of TExGrid as CSV text and the reading of cell values.
#include "controls/ansicodepage.h"
#include "controls/exgrid.h"

#include "domain/numfmt.h"

#include <QFile>
#include <QLocale>

namespace {

// Every character outside the ANSI code page becomes "?".
QString ReduceToAnsi(const QString& AText) {
    // The conversion goes through UTF-8 bytes because both code-page helpers take and return byte
    // strings. The result is a QString again, so later steps keep working on Unicode text.
    const QByteArray utf8 = AText.toUtf8();
    return QString::fromStdString(AnsiToUtf8(Utf8ToAnsi(std::string_view(utf8.constData(), size_t(utf8.size())))));
}

// A field is quoted when it holds a space, tab, line break or other control character, a double
// quote or a comma.
bool NeedsQuotes(const QString& AText) {
    for (QChar ch : AText)
        if (ch.unicode() <= 0x20 || ch == QLatin1Char('"') || ch == QLatin1Char(',')) return true;
    return false;
}

QString CommaText(const QStringList& AFields) {
    // A row made of one empty field is written as two quotes, so it does not become an empty line.
    // An empty list still joins to an empty string.
    if (AFields.size() == 1 && AFields.front().isEmpty()) return QStringLiteral("\"\"");
    QStringList out;
    out.reserve(AFields.size());
    for (const QString& f : AFields) {
        if (NeedsQuotes(f)) {
            QString quoted = f;
            // Inner quotes are doubled inside the outer quotes, so say "hi" becomes "say ""hi""".
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out << QLatin1Char('"') + quoted + QLatin1Char('"');
        } else {
            out << f;
        }
    }
    return out.join(QLatin1Char(','));
}

} // namespace

QString TExGrid::CSVField(int ACol, int ARow, bool AReduceToAnsi) const {
    // The cell as data, as it prints: without what only the screen shows (the sort mark).
    QString s = PrintCellParam(ACol, ARow).Text;
    // Windows line ends inside a cell become single line feeds, so a field holds only LF while the
    // rows of a file end in CR LF.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The handler sees the normalised text and may change it. The code-page reduction comes last,
    // so the handler's result is reduced too.
    if (OnSaveToCSV) OnSaveToCSV(const_cast<TExGrid*>(this), ACol, ARow, s);
    return AReduceToAnsi ? ReduceToAnsi(s) : s;
}

bool TExGrid::SaveToCSV(QStringList* SL, bool AIncludeFixedRow, const TCsvSkip& ASkip,
                        TCsvEncoding AEncoding) const {
    // Only a null list fails. The list is emptied first, so earlier content never survives.
    if (!SL) return false;
    SL->clear();
    // Rows of zero height and columns of zero width count as hidden and are left out, like those
    // named in ASkip. The fixed rows are written only when asked for.
    for (int r = AIncludeFixedRow ? 0 : FFixedRows; r < RowCount(); ++r) {
        if (RowHeights(r) <= 0 || ASkip.Rows.count(r)) continue;
        QStringList fields;
        const bool ansi = AEncoding == TCsvEncoding::Ansi;
        for (int c = 0; c < ColCount(); ++c) {
            if (ColWidths(c) <= 0 || ASkip.Cols.count(c)) continue;
            QStringList several;
            // When the handler returns true, its list replaces the cell and may give several
            // fields or none. These fields bypass CSVField, so they are reduced here.
            if (OnSaveToCSVFields && OnSaveToCSVFields(this, c, r, several)) {
                for (const QString& f : several)
                    fields << (ansi ? ReduceToAnsi(f) : f);
            } else {
                fields << CSVField(c, r, ansi);
            }
        }
        *SL << CommaText(fields);
    }
    return true;
}

bool TExGrid::SaveToCSVFile(const QString& AFileName, bool AIncludeFixedRow, const TCsvSkip& ASkip,
                            TCsvEncoding AEncoding) const {
    QStringList lines;
    SaveToCSV(&lines, AIncludeFixedRow, ASkip, AEncoding);
    QString text;
    // Every line ends in CR LF, the last one too.
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    const QByteArray utf8 = text.toUtf8();
    // Utf8Bom writes a byte order mark before the UTF-8 text. Any other encoding goes through
    // Utf8ToAnsi.
    const std::string bytes = AEncoding == TCsvEncoding::Utf8Bom
                                  ? "\xEF\xBB\xBF" + utf8.toStdString()
                                  : Utf8ToAnsi(std::string_view(utf8.constData(), size_t(utf8.size())));
    QFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const qint64 written = file.write(bytes.data(), qint64(bytes.size()));
    file.close();
    // True only when every byte was written and the device reports no error after closing.
    return written == qint64(bytes.size()) && file.error() == QFileDevice::NoError;
}

int TExGrid::CellToInt(int ACol, int ARow, int ADef) const {
    // A yen sign prints as a backslash in the Japanese code page; U+00A5 is its Unicode form.
    QString s = Cells(ACol, ARow);
    // Grouping commas and currency signs are stripped first, so "1,234" and "\1,234" both give
    // 1234. Text that TryStrToInt rejects yields ADef.
    s.remove(QLatin1Char(',')).remove(QLatin1Char('\\')).remove(QChar(0x00A5));
    int value = 0;
    return TryStrToInt(s.toStdString(), value) ? value : ADef;
}

double TExGrid::CellToFloat(int ACol, int ARow, double ADef) const {
    QString s = Cells(ACol, ARow);
    // A percent sign is dropped without scaling, so "12.5%" gives 12.5.
    s.remove(QLatin1Char(',')).remove(QLatin1Char('\\')).remove(QChar(0x00A5)).remove(QLatin1Char('%'));
    s = s.trimmed();
    // The user's locale decides the decimal separator; the C form is always understood.
    bool ok = false;
    const double v = QLocale().toDouble(s, &ok);
    // If the locale parse fails, TryStrToFloat gets the same text. ADef is returned only when both
    // parses fail.
    if (ok) return v;
    double value = 0;
    return TryStrToFloat(s.toStdString(), value) ? value : ADef;
}
