/*
 * Drives the Save Map command from its file dialog to the file on disk. Each test sets up the
 * answer to the dialog first, then runs the command and looks at what the dialog showed, which
 * message boxes came up and what the file holds. Every run of the command has a temporary home
 * directory of its own, so the files found there are the test's or the command's. The wording of
 * the messages is also tested alone, without a dialog.
 */
#include "ui/save/save_map_command.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include "mapfile/map_file_writer.h"
#include "message_box_recorder.h"
#include "modal_helper.h"
#include "save_dialog_answer.h"
#include "temporary_home.h"
#include "test_maps.h"
#include "ui/save/map_file_message_boxes.h"

namespace veltrane {
namespace {

using testing::AnswerSaveDialog;
using testing::MessageBoxRecorder;
using testing::SaveDialogSeen;
using testing::TemporaryHome;

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray Contents(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the map file writer itself writes for `map`.
QByteArray ExpectedText(const SiteMap& map, const TemporaryHome& home) {
  // The reference is written into the same home directory and removed again, so that it is not
  // there when the command runs. The command then writes the same map a second time.
  const QString file = home.File("expected.out");
  EXPECT_TRUE(MapFileWriter(map, file.toStdString()).Saved());
  const QByteArray text = Contents(file);
  QFile::remove(file);
  return text;
}

// An assertion that fails here ends only this helper, not the test that called it. The file is
// closed when the helper returns, so its bytes are on disk before the dialog lists them.
void WriteFile(const QString& file, const QByteArray& bytes) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(SaveMapCommand, DialogOpensInTheHomeDirectoryWithTheMapTypeAndNoName) {
  TemporaryHome home;
  // MAP.TXT and map.txt are two files here, which takes a file system that tells letter case
  // apart.
  WriteFile(home.File("MAP.TXT"), "old map");
  WriteFile(home.File("other.txt"), "not a map");
  WriteFile(home.File("map.txt"), "old map in small letters");
  WriteFile(home.File("Y.TXT"), "another");
  WriteFile(home.File("Mixed.Txt"), "and another");
  WriteFile(home.File("page.htm"), "not a text file");
  WriteFile(home.File("notes.txt.bak"), "not a text file either");
  QDir().mkdir(home.File("sub"));
  SiteMap map;
  BuildMap(map, SmallTree());
  SaveDialogSeen seen;
  AnswerSaveDialog(QString(), &seen, 6);
  MessageBoxRecorder boxes;
  EXPECT_FALSE(SaveMapCommand(map, nullptr));
  ASSERT_TRUE(seen.Shown);
  EXPECT_EQ(seen.Directory, home.Path());
  EXPECT_EQ(seen.FileType, "Map Files (*.TXT)");
  EXPECT_EQ(seen.FileTypes, 5);
  EXPECT_EQ(seen.Name, "");
  // Every file the type names, *.txt in any letter case, and the directories
  // to go through.
  EXPECT_EQ(seen.Listed,
            (QStringList{"MAP.TXT", "Mixed.Txt", "Y.TXT", "map.txt", "other.txt", "sub"}));
}

TEST(SaveMapCommand, CancelWritesNothingShowsNothingAndLeavesTheHomeDirectoryCurrent) {
  TemporaryHome home;
  QTemporaryDir elsewhere;
  // The command starts with another directory current, so that finding the home directory current
  // afterwards shows that it moved there even though the dialog was cancelled.
  QDir::setCurrent(elsewhere.path());
  SiteMap map;
  BuildMap(map, SmallTree());
  AnswerSaveDialog(QString());
  MessageBoxRecorder boxes;
  EXPECT_FALSE(SaveMapCommand(map, nullptr));
  EXPECT_TRUE(boxes.Requests().empty());
  EXPECT_TRUE(QDir(home.Path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
  EXPECT_EQ(QDir::currentPath(), home.Path());
}

// Compares the written file byte for byte with the writer's own output, for new names and for
// files already there.
TEST(SaveMapCommand, WritesANewFileOrReplacesAnExistingOneAfterAsking) {
  struct Case {
    const char* name;
    QString typed;
    QString written;
    QByteArray before;  // what the file held before; empty when it did not exist
  };
  // A name without an extension gets ".txt", while "club.map" stays as typed. The file of 20,000
  // x's shows that replacing drops the old contents: any tail left over would make the comparison
  // fail.
  const std::vector<Case> cases = {
      {"new-name-gets-txt", "club", "club.txt", {}},
      {"new-name-with-extension", "club.map", "club.map", {}},
      {"existing-longer-file", "MAP.TXT", "MAP.TXT", QByteArray(20000, 'x')},
      {"existing-in-a-subdirectory", "maps/MAP.TXT", "maps/MAP.TXT", "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryHome home;
    QDir().mkdir(home.File("maps"));
    // Decides both whether the file is made beforehand and whether the replace question is
    // expected.
    const bool exists = !c.before.isEmpty();
    if (exists) WriteFile(home.File(c.written), c.before);
    SiteMap map;
    BuildMap(map, RandomTree(60, 5, 7));
    const QByteArray expected = ExpectedText(map, home);
    SaveDialogSeen seen;
    AnswerSaveDialog(c.typed, &seen, 0,
                     exists ? testing::ReplaceAnswer::Yes : testing::ReplaceAnswer::NotAsked);
    MessageBoxRecorder boxes;
    EXPECT_TRUE(SaveMapCommand(map, nullptr));
    EXPECT_EQ(Contents(home.File(c.written)), expected);
    EXPECT_EQ(!seen.Question.isEmpty(), exists) << "asked before replacing a file, and only then";
    if (exists) {
      EXPECT_TRUE(seen.Question.contains(QFileInfo(c.written).fileName()));
    }
    // One box of ours: the writer's "Update".
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].Caption, "Update");
    EXPECT_EQ(boxes.Requests()[0].Text,
              "The file was successfully saved as " + home.File(c.written));
    EXPECT_EQ(boxes.Requests()[0].Style, MB_OK);
  }
}

// A refusal counts as not saved: the command returns false, the old bytes stay, and neither
// "Update" nor "Error" is shown.
TEST(SaveMapCommand, NoToTheReplaceQuestionLeavesTheFileAsItWas) {
  TemporaryHome home;
  WriteFile(home.File("sample.txt"), "a file worth keeping");
  SiteMap map;
  BuildMap(map, SmallTree());
  SaveDialogSeen seen;
  AnswerSaveDialog(QStringLiteral("sample.txt"), &seen, 0, testing::ReplaceAnswer::No);
  MessageBoxRecorder boxes;
  EXPECT_FALSE(SaveMapCommand(map, nullptr));
  EXPECT_FALSE(seen.Question.isEmpty());
  EXPECT_EQ(Contents(home.File("sample.txt")), "a file worth keeping");
  EXPECT_TRUE(boxes.Requests().empty());
}

// The directory in the typed name does not exist and must not be created on the way. The failure
// is reported in a single box, with the full path.
TEST(SaveMapCommand, AFileThatCannotBeCreatedGetsTheWritersErrorMessage) {
  TemporaryHome home;
  SiteMap map;
  BuildMap(map, SmallTree());
  AnswerSaveDialog(QStringLiteral("no such directory/MAP.TXT"));
  MessageBoxRecorder boxes;
  EXPECT_FALSE(SaveMapCommand(map, nullptr));
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].Caption, "Error");
  EXPECT_EQ(boxes.Requests()[0].Text,
            "Could not write the file " + home.File("no such directory/MAP.TXT"));
  EXPECT_FALSE(QFile::exists(home.File("no such directory")));
}

TEST(MapFileOutcomeMessage, SaysWhatBecameOfTheSaveInTheWindowProgramsWords) {
  // With "/tmp/" the name is 305 characters long. "Could not write the file " adds 25, which makes
  // 330, so the cut at 255 falls inside the name and keeps 230 characters of it. The limit is on
  // the whole message, not on the name.
  const std::string long_name = "/tmp/" + std::string(300, 'n');
  const struct {
    const char* name;
    FileOutcome what;
    std::string file;
    std::string text;
    const char* caption;
  } cases[] = {
      {"saved", FileOutcome::Written, "/home/me/MAP.TXT",
       "The file was successfully saved as /home/me/MAP.TXT", "Update"},
      {"not-written", FileOutcome::NotWritten, "/nowhere/MAP.TXT",
       "Could not write the file /nowhere/MAP.TXT", "Error"},
      {"long-name-cut-at-255", FileOutcome::NotWritten, long_name,
       ("Could not write the file " + long_name).substr(0, 255), "Error"},
      {"long-saved-name-cut-at-255", FileOutcome::Written, long_name,
       ("The file was successfully saved as " + long_name).substr(0, 255), "Update"},
  };
  for (const auto& c : cases) {
    MapFileOutcome outcome;
    outcome.What = c.what;
    outcome.FileName = c.file;
    const MapFileMessage message = MapFileOutcomeMessage(outcome);
    EXPECT_EQ(message.Text.View(), c.text) << c.name;
    EXPECT_EQ(message.Caption, c.caption) << c.name;
  }
}

// Runs once cancelled and once saved, because the owner must get the input back whichever way the
// dialog closes.
TEST(SaveMapCommand, TheClosedDialogHandsTheInputBackToItsOwner) {
  struct Case {
    const char* name;
    QString typed;
  };
  const Case cases[] = {{"cancelled", QString()}, {"saved", QStringLiteral("club")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryHome home;
    QWidget owner;
    owner.setGeometry(50, 50, 400, 300);
    owner.show();
    owner.activateWindow();
    // The owner has to be active before the dialog opens; otherwise the wait at the end would not
    // be about getting the input back.
    ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == &owner; }));
    SiteMap map;
    BuildMap(map, SmallTree());
    AnswerSaveDialog(c.typed);
    MessageBoxRecorder boxes;
    SaveMapCommand(map, &owner);
    EXPECT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == &owner; }))
        << "keys reach the owner again, also where no window manager hands them back";
  }
}

TEST(SaveMapCommand, AMapFileOverAHundredMegabytesIsSavedOnlyAfterAskingAndCanBeCancelled) {
  // A chain 7,000 levels deep: its map text file takes 122.6 MB.
  SiteMap map;
  // Built once for both cases, so the second save works on the map that the first, cancelled one
  // has left.
  BuildMap(map, Chain(7000));
  struct Case {
    const char* name;
    int answer;               // to the size question
    bool cancel_in_progress;  // Cancel in the progress window as soon as it shows
  };
  // The first case never gets as far as writing. The second agrees to the size and is then stopped
  // while the file is being written.
  for (const Case& c : {Case{"cancel-at-the-question", IDCANCEL, false},
                        Case{"cancel-while-it-writes", IDOK, true}}) {
    SCOPED_TRACE(c.name);
    TemporaryHome home;
    AnswerSaveDialog(QStringLiteral("deep.txt"));
    std::vector<MessageBoxRequest> boxes;
    // Answers each message box with the case's answer and records it, so that any box after the
    // size question would show in the count.
    const MessageBoxHook previous = SetMessageBoxHook([&](const MessageBoxRequest& request) {
      boxes.push_back(request);
      if (c.cancel_in_progress) {
        // The progress window does not exist yet while the question is being answered. The timer
        // puts the click off until events are next processed, and only a progress dialog that is
        // visible by then is cancelled.
        QTimer::singleShot(0, [] {
          for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(widget))
              if (progress->isVisible()) testing::ClickButton(progress, QStringLiteral("Cancel"));
        });
      }
      return c.answer;
    });
    EXPECT_FALSE(SaveMapCommand(map, nullptr));
    // The hook refers to the local list and to the current case, so it is taken out before either
    // goes away.
    SetMessageBoxHook(previous);
    ASSERT_EQ(boxes.size(), 1u) << "the question, and neither \"Update\" nor \"Error\"";
    // The 122.6 MB are shown rounded to whole megabytes.
    EXPECT_EQ(boxes[0].Text, "The map file will be 123 MB. Save it?");
    EXPECT_FALSE(QFile::exists(home.File("deep.txt"))) << "no file left behind";
    // Writing moves the map's cursor through the tree, so a save that is broken off has to put it
    // back at the root as well.
    EXPECT_EQ(map.Cursor, map.Root);
  }
}

}  // namespace
}  // namespace veltrane
