// The end-to-end fixture with what the preset and unit-memory tests add: a
// temporary folder, file dialogs answered from a table, and the preset lists
// driven as a user drives them.
#pragma once

#include "E2eFixture.h"

#include "dialogs/FRecallPreset.h"
#include "dialogs/FStoreName.h"
#include "dialogs/FStorePreset.h"
#include "platform/FileDialog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>

#include <vector>

class PresetE2eTest : public E2eTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dir = QDir(tmp.path());
        FileDialog::SetChooser([this](const FileDialog& d) {
            chosen << d.objectName();
            return files.value(d.objectName());
        });
        FileDialog::SetConfirmer([this](const QString& path) {
            replaceQuestions << path;
            return replaceAnswer;
        });
        E2eTest::SetUp();
    }

    void TearDown() override
    {
        E2eTest::TearDown();
        FileDialog::SetChooser({});
        FileDialog::SetConfirmer({});
    }

    // The window's link and operation are quiet again after a transfer.
    bool WaitTransferDone()
    {
        return WaitFor([this] {
            return !fmProcess->IsShowing() && main->PendingOperation() == OP_NONE && !main->IsUploading()
                   && !main->IsDownloading() && !main->IsSendingPresetFile();
        });
    }

    // Store button, row of the store list, typed name, OK.
    bool StoreThroughList(int row, const QString& name)
    {
        QTimer::singleShot(0, main.get(), [row, name] {
            fmStorePreset->vledPresetNameSelectCell(row);
            fmStoreName->edName->setText(name);
            fmStoreName->btnOK->click();
        });
        main->Find<QAbstractButton>("bStore")->click();
        return WaitTransferDone();
    }

    // Recall button, row of the recall list, OK.
    bool RecallThroughList(int row)
    {
        QTimer::singleShot(0, main.get(), [row] {
            fmRecallPreset->vledPresetNameSelectCell(row);
            fmStoreName->btnOK->click();
        });
        main->Find<QAbstractButton>("bRecall")->click();
        return WaitTransferDone();
    }

    // Payloads of the frames with this code that reached the unit.
    std::vector<BSTM> Payloads(std::uint8_t code, const UnitSim* unit = nullptr) const
    {
        std::vector<BSTM> out;
        for (const BSTM& f : (unit ? unit : &sim)->Received())
            if (f.size() > 8 && f[5] == code)
                out.emplace_back(f.begin() + 6, f.begin() + 6 + (f[4] - 1));
        return out;
    }

    // A new main window with its secondary windows on the given ports.
    void FreshEditor(std::vector<std::string> newPorts)
    {
        main->Disconnect();
        ReleaseSecondaryWindows();
        fmMain = nullptr;
        main.reset();
        ports = std::move(newPorts);
        scansWithoutUnit = 0;
        MakeEditor();
    }

    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size()) << name.toStdString();
        return path;
    }

    // What the information window says of a file it could not open or save:
    // the heading, the file and the reason.
    QString FileMessage(const char* headKey, const QString& path, const QString& reason) const
    {
        return main->GetLanguageText(QString::fromLatin1(headKey)) + "\n" + path + "\n" + reason;
    }

    // The reason of the one message shown, once its heading (the text of
    // headKey) and its file are found right; null when the message is not
    // such a message.
    QString FileMessageReason(const char* headKey, const QString& path) const
    {
        EXPECT_EQ(messages.size(), 1);
        if (messages.size() != 1)
            return {};
        const QStringList lines = messages[0].split('\n');
        EXPECT_EQ(lines.size(), 3) << messages[0].toStdString();
        if (lines.size() != 3)
            return {};
        EXPECT_EQ(lines[0], main->GetLanguageText(QString::fromLatin1(headKey)));
        EXPECT_EQ(lines[1], path);
        return lines[2];
    }

    // The language chosen from the menu, as a user chooses it.
    void ChooseLanguage(const char* item) { main->Find<QAction>(QString::fromLatin1(item))->trigger(); }

    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir tmp;
    QDir dir;
    // File dialog name -> the path the user picks there (empty: Cancel).
    QMap<QString, QString> files;
    QStringList chosen;
    QStringList replaceQuestions;
    bool replaceAnswer = true;
};
