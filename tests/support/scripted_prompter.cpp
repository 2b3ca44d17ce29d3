/*
 * Plays the user's part in every prompt: each call first stores a Record, then takes the front
 * entry of a single answer queue. The queue does not match answers to kinds of prompt, so a test
 * must queue them in the order the program will ask. An answer without the part a prompt needs is
 * used up all the same and acts as a cancel.
 */
#include "tests/support/scripted_prompter.h"

#include <gtest/gtest.h>

namespace {

int CancellingButton(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::kOk: return kIdOk;
    case PromptButtons::kYesNo: return kIdNo;
    case PromptButtons::kOkCancel:
    case PromptButtons::kYesNoCancel: return kIdCancel;
    }
    return kIdCancel;
}

}  // namespace

ScriptedPrompter::ScriptedPrompter() : m_previous(InstallPrompter(this)) {}

ScriptedPrompter::~ScriptedPrompter()
{
    // Each object puts back the prompter it found, so nested ones must end in reverse order of
    // their making.
    InstallPrompter(m_previous);
    // A leftover answer means an expected prompt never came. EXPECT is used because GoogleTest's
    // ASSERT macros return from the function and cannot stand in a destructor.
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " scripted answers were never asked for";
}

void ScriptedPrompter::AnswerButton(int id)
{
    m_answers.push_back(Answer{id, std::nullopt, std::nullopt});
}

void ScriptedPrompter::AnswerPath(std::string path)
{
    // Button 0 marks an answer that names no button; a message box that draws it falls back to the
    // cancelling one.
    m_answers.push_back(Answer{0, std::move(path), std::nullopt});
}

void ScriptedPrompter::AnswerColor(std::uint32_t colour)
{
    m_answers.push_back(Answer{0, std::nullopt, colour});
}

void ScriptedPrompter::AnswerCancel()
{
    // With button 0, no path and no colour, this cancels whichever kind of prompt draws it.
    m_answers.push_back(Answer{});
}

std::vector<std::string> ScriptedPrompter::Messages() const
{
    std::vector<std::string> texts;
    for (const Record& record : m_records) {
        if (record.kind == Kind::kMessageBox)
            texts.push_back(record.text);
    }
    return texts;
}

std::optional<ScriptedPrompter::Answer> ScriptedPrompter::NextAnswer()
{
    // An empty queue is no failure here; the callers treat it like a queued cancel.
    if (m_answers.empty())
        return std::nullopt;
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

bool ScriptedPrompter::AnswerWithPath(std::string* path)
{
    // On false the caller's string is left untouched.
    const std::optional<Answer> answer = NextAnswer();
    if (!answer || !answer->path)
        return false;
    *path = *answer->path;
    return true;
}

int ScriptedPrompter::MessageBox(std::string_view text, PromptButtons buttons, PromptIcon icon,
                                 std::string_view caption)
{
    // Recorded before the answer is looked up, so a prompt nobody scripted still shows in
    // Records().
    m_records.push_back(Record{Kind::kMessageBox, std::string(text), std::string(caption), buttons, icon});
    const std::optional<Answer> answer = NextAnswer();
    // For example, a kYesNo box that draws an answer made by AnswerPath finds button 0 and returns
    // kIdNo.
    if (!answer || answer->button == 0)
        return CancellingButton(buttons);
    return answer->button;
}

bool ScriptedPrompter::OpenFile(const FileDialogRequest& request, std::string* path)
{
    m_records.push_back(Record{Kind::kOpenFile, request.title, request.fileName});
    return AnswerWithPath(path);
}

bool ScriptedPrompter::SaveFile(const FileDialogRequest& request, std::string* path)
{
    m_records.push_back(Record{Kind::kSaveFile, request.title, request.fileName});
    return AnswerWithPath(path);
}

bool ScriptedPrompter::PickFolder(std::string_view title, std::string_view initialFolder, std::string* folder)
{
    m_records.push_back(Record{Kind::kPickFolder, std::string(title), std::string(initialFolder)});
    return AnswerWithPath(folder);
}

bool ScriptedPrompter::PickColor(std::uint32_t initial, std::uint32_t* colour)
{
    m_records.push_back(Record{Kind::kPickColor, {}, {}});
    const std::optional<Answer> answer = NextAnswer();
    if (!answer || !answer->colour)
        return false;
    *colour = *answer->colour;
    return true;
}
