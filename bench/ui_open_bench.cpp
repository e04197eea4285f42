// Opening a complete team file through the window, as Alt+A with the file chosen at once: the
// file read, the window reset, every player line selected and decoded for the team values, the
// first player shown with its five pictures, and the window painted. Goal: under 10 ms.
// Pictures are read once and kept by the assets library; each selection only looks them up.

#include "core_players.h"
#include "rivlo/core/player_line.h"
#include "rivlo/core/team_file.h"
#include "rivlo/ui/dialogs.h"
#include "rivlo/ui/frm_rivlo.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

class OneFileDialogs final : public rivlo::ui::Dialogs
{
public:
    explicit OneFileDialogs(QString file) : m_file(std::move(file)) {}
    void showMessage(QWidget*, const QString&, const QString&, rivlo::editing::MessageIcon) override {}
    std::optional<QString> chooseFileToOpen(QWidget*, const QString&, const QString&) override { return m_file; }
    QAction* execMenu(QMenu&, const QPoint&) override { return nullptr; }
    int execDialog(QDialog&) override { return QDialog::Rejected; }

private:
    QString m_file;
};

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

void BM_OpenCompleteTeam(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::filesystem::path file = toPath(folder.filePath(QStringLiteral("Tigri.DAT")));
    const auto header = rivlo::core::headerLines({"Squadra di prova", "12", "Tigri", "TIG"});
    std::vector<std::string> lines(header.begin(), header.end());
    const auto players = rivlo::bench::variedPlayers(rivlo::core::kTeamPlayers);
    for (std::size_t i = 0; i < players.size(); ++i) {
        auto encoded = rivlo::core::EncodePlayer(rivlo::bench::counterText(i), players[i]);
        if (encoded.error) {
            state.SkipWithError("a benchmark player cannot be encoded");
            return;
        }
        lines.push_back(std::move(encoded.line));
    }
    if (!rivlo::core::writeTeamFile(file, lines)) {
        state.SkipWithError("the team file cannot be written");
        return;
    }

    OneFileDialogs dialogs(folder.filePath(QStringLiteral("Tigri.DAT")));
    rivlo::ui::FrmRivlo window(dialogs, toPath(folder.path()));
    window.show();
    QCoreApplication::processEvents();
    auto* apri = window.findChild<QPushButton*>(QStringLiteral("cmdApri"));

    const bool painted = state.range(0) != 0;
    for (auto _ : state) {
        apri->click();
        if (painted) {
            window.repaint(); // the whole window, drawn at once
        }
    }

    if (window.model().listDat != lines || window.model().lblPos != 1 || window.model().lblPcSp.empty()) {
        state.SkipWithError("the team was not opened with its team values");
        return;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(file)));
}

// painted:0 the command and the controls set from the model; painted:1 also the whole window drawn.
BENCHMARK(BM_OpenCompleteTeam)->ArgName("painted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The largest files the window opens, in lines: the header lines, then lines "p" (CR LF) or empty
// lines (LF alone) up to the size a team file may have, about 350,000 and 1,050,000 lines. Opened
// through the window and painted, as above. Goal: time linear in the file's size, under 1 s.
void BM_OpenLargestFile(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("Grande.DAT"));
    const std::string line = state.range(0) == 0 ? "p\r\n" : "\n";
    std::string bytes = "[data]\r\nintro=\r\nid=n1\r\nlongname=Grande\r\nshortname=GRA\r\n";
    const std::size_t lines = 5 + (rivlo::core::kMaxTeamFileBytes - bytes.size()) / line.size();
    while (bytes.size() + line.size() <= rivlo::core::kMaxTeamFileBytes) {
        bytes += line;
    }
    QFile out(name);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        state.SkipWithError("the team file cannot be written");
        return;
    }
    out.close();

    OneFileDialogs dialogs(name);
    rivlo::ui::FrmRivlo window(dialogs, toPath(folder.path()));
    window.show();
    QCoreApplication::processEvents();
    auto* apri = window.findChild<QPushButton*>(QStringLiteral("cmdApri"));
    for (auto _ : state) {
        apri->click();
        window.repaint();
    }
    if (window.model().listDat.size() != lines) {
        state.SkipWithError("the file was not opened whole");
        return;
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

// empty:0 lines "p"; empty:1 empty lines.
BENCHMARK(BM_OpenLargestFile)->ArgName("empty")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
