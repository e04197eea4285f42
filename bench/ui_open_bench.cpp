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

} // namespace
