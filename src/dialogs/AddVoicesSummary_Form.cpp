/*
 * Reports the result of an Add Voices run or a prompt-list import. ShowSummary turns an
 * AddVoicesSummary into one line of counts and one tree row per file, and SummaryText reads that
 * line back. The dialog is built empty, and each ShowSummary call clears the rows and resets the
 * window title, so a single dialog can serve every run. A non-empty Title chooses the import
 * wording (placeholders, replacements, unchanged and skipped rows, with the title as window
 * title); otherwise the line speaks of duplicates.
 */
#include "dialogs/AddVoicesSummary_Form.h"

#include "views/CoreText.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using orlamo::views::FromCore;

namespace {
// Count(1, "voice", "voices") gives "1 voice"; 0 and 3 give "0 voices" and "3 voices".
QString Count(std::size_t count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(count == 1 ? one : many));
}
} // namespace

TForm_AddVoicesSummary::TForm_AddVoicesSummary(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_AddVoicesSummary"));
    setWindowTitle(QStringLiteral("Add Voices"));
    setModal(true);

    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("ElLabel_Summary"));
    Summary->setWordWrap(true);
    Files = new QTreeWidget(this);
    Files->setObjectName(QStringLiteral("ElTree_Files"));
    Files->setColumnCount(ColumnCount);
    Files->setHeaderLabels(
        {QStringLiteral("File"), QStringLiteral("Result"), QStringLiteral("Reason")});
    Files->setRootIsDecorated(false);
    Files->setAlternatingRowColors(true);
    Files->setMinimumSize(560, 240);
    // Reason, the longest text, takes the spare width; ShowSummary fits the other two columns to
    // their contents.
    Files->header()->setStretchLastSection(true);
    Files->setAccessibleName(QStringLiteral("Files of Add Voices"));

    auto* buttons = new QDialogButtonBox(this);
    ElGB_OK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ElGB_OK->setObjectName(QStringLiteral("ElGB_OK"));
    ElGB_OK->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Summary);
    layout->addWidget(Files, 1);
    layout->addWidget(buttons);
}

void TForm_AddVoicesSummary::ShowSummary(const orlamo::AddVoicesSummary& summary) {
    // For example, 3 added, 1 converted, 1 duplicate and 2 refused read "Added 3 voices to bin
    // Doors, 1 converted; 1 left out as a duplicate; 2 refused."
    QString text =
        QStringLiteral("Added %1 to bin %2")
            .arg(Count(summary.Added.size(), "voice", "voices"), FromCore(summary.BinName));
    // The converted part appears only when a file was converted; a plain run with none reads "...;
    // 0 left out as duplicates; 0 refused."
    if (!summary.Converted.empty())
        text += QStringLiteral(", %1 converted").arg(summary.Converted.size());
    // A prompt list's import says what it spoke, replaced and left, beside what it added.
    const bool import = !summary.Title.empty();
    if (import)
        text += QStringLiteral("; %1 made, %2 replaced by recordings, %3 unchanged; %4 skipped")
                    .arg(Count(summary.Placeholders.size(), "placeholder", "placeholders"))
                    .arg(summary.Replaced.size())
                    .arg(summary.Kept.size())
                    .arg(summary.Skipped.size());
    else
        text += QStringLiteral("; %1 left out as %2")
                    .arg(summary.Duplicates.size())
                    .arg(summary.Duplicates.size() == 1 ? QStringLiteral("a duplicate")
                                                        : QStringLiteral("duplicates"));
    // The refused count is written on every run, even when it is 0.
    text += QStringLiteral("; %1 refused.").arg(summary.Refused.size());
    Summary->setText(text);
    // Set on every call, so a plain run after an import shows "Add Voices" again.
    setWindowTitle(import ? FromCore(summary.Title) : QStringLiteral("Add Voices"));

    Files->clear();
    const auto addRow = [this](const std::string& file, const QString& result,
                               const std::string& reason) {
        auto* row = new QTreeWidgetItem(Files);
        row->setText(ColFile, FromCore(file));
        row->setText(ColResult, result);
        row->setText(ColReason, FromCore(reason));
        // The tooltip repeats the reason so that one cut off by the column can still be read in
        // full.
        row->setToolTip(ColReason, FromCore(reason));
    };
    // Rows are grouped by result: refused, duplicates, skipped, placeholders, replaced, added or
    // converted, unchanged. Each group keeps the order the summary holds.
    for (const auto& [file, reason] : summary.Refused)
        addRow(file, QStringLiteral("Refused"), reason);
    for (const std::string& file : summary.Duplicates)
        addRow(file, QStringLiteral("Duplicate"), "the bin holds this file name already");
    for (const auto& [row, reason] : summary.Skipped)
        addRow(row, QStringLiteral("Skipped"), reason);
    for (const std::string& file : summary.Placeholders)
        addRow(file, QStringLiteral("Placeholder"), "spoken until a recording comes");
    // A replaced row names the new file and gives the file it replaced in the reason.
    for (const auto& [before, after] : summary.Replaced)
        addRow(after, QStringLiteral("Replaced"), "in place of " + before);
    // Each added file is looked up among the Converted pairs by its copy. When several pairs
    // match, the last one wins; with no match, or an empty source, the row reads Added, otherwise
    // "Converted" with "from <source>" as its reason.
    for (const std::string& file : summary.Added) {
        std::string convertedFrom;
        for (const auto& [source, copy] : summary.Converted)
            if (copy == file)
                convertedFrom = source;
        if (convertedFrom.empty())
            addRow(file, QStringLiteral("Added"), {});
        else
            addRow(file, QStringLiteral("Converted"), "from " + convertedFrom);
    }
    for (const std::string& file : summary.Kept)
        addRow(file, QStringLiteral("Unchanged"), {});
    // Only File and Result are fitted; Reason stays the stretching last section.
    for (int column = 0; column < ColReason; ++column)
        Files->resizeColumnToContents(column);
}

QString TForm_AddVoicesSummary::SummaryText() const {
    return Summary->text();
}
