#pragma once
// The program started with an empty document, and readers standing in for the
// rich-text and ink layers: a note is inserted as "note:" and its text, and
// the ink texts the test names decode to the strokes it gives; other ink
// cannot be read.

#include "app/taskui/pane/tests/PaneFixture.h"

#include "app/taskui/printnotes/PrintNotesDocument.h"

#include "platform/oleaut/text/ComBstr.h"

#include <map>
#include <string>
#include <vector>

namespace rux::printnotes::testing {

class NotesTest : public pane::testing::PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        SetName(L"");
    }

    void SetName(const std::wstring& name)
    {
        CComPtr<IDocumentProperties> properties;
        ASSERT_EQ(Central().get_Properties(&properties), S_OK);
        properties->put_Name(CComBSTR(name.c_str()));
    }
    CComPtr<ITask> Add(const std::wstring& name, ITask* parent = nullptr, const std::wstring& notes = {})
    {
        CComPtr<ITask> task = PaneTest::Add(name, parent);
        if (task && !notes.empty())
            task->put_Notes(CComBSTR(notes.c_str()));
        return task;
    }
    NoteReaders Readers()
    {
        NoteReaders readers;
        readers.insertNote = [](std::string_view note, QTextCursor& cursor) {
            cursor.insertText(QStringLiteral("note:") + QString::fromUtf8(note.data(), qsizetype(note.size())));
            return true;
        };
        readers.decodeInk = [this](std::wstring_view text, std::vector<ink::InkStroke>* strokes) {
            const auto found = inks.find(std::wstring(text));
            if (found == inks.end())
                return false;
            *strokes = found->second;
            return true;
        };
        return readers;
    }
    IDocumentData& Data() { return static_cast<IDocumentData&>(Central()); }

    std::map<std::wstring, std::vector<ink::InkStroke>> inks{{L"AAUcA4CABA==", {}}};
};

} // namespace rux::printnotes::testing
