// Shared pieces of the demo tests: a headless run of a demo's main form, clicks on its controls,
// and its screenshot compared with a stored reference in tests/demos/data/.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/ExtCtrls.h"
#include "tests/ReferenceImage.h"

namespace quor::test {

// The main form of type T, created as the program block does and shown.
template <class T>
class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    H = &UseHeadless();
    H->ClearRecords();
    H->ClearAnswers();
    Application().ResetTerminated();
    F = std::make_unique<T>(nullptr);
    CreateFurtherForms();
    F->Show();
    Application().ProcessMessages();
  }
  // A demo's second window is made here, after the main form and before it shows, as the
  // program block makes it.
  virtual void CreateFurtherForms() {}
  void TearDown() override {
    F.reset();
    Application().ProcessMessages();
  }
  void Click(TControl* C) {
    H->SimulateClick(C, C->Width() / 2, C->Height() / 2);
    H->AdvanceClock(1000);  // the next click is no double click
    Application().ProcessMessages();
  }
  void ClickItem(TRadioGroup* G, int Index) {
    TControl* b = G->Buttons(Index);
    H->SimulateClick(b, 6, b->Height() / 2);
    H->AdvanceClock(1000);
    Application().ProcessMessages();
  }
  void Drag(TControl* C, int X0, int Y0, int X1, int Y1) {
    H->SimulateMouseMove(C, X0, Y0);
    H->SimulateMouseDown(C, mbLeft, X0, Y0);
    H->SimulateMouseMove(C, X0, Y0, {ssLeft});
    H->SimulateMouseMove(C, (X0 + X1) / 2, (Y0 + Y1) / 2, {ssLeft});
    H->SimulateMouseMove(C, X1, Y1, {ssLeft});
    H->SimulateMouseUp(C, mbLeft, X1, Y1);
    H->AdvanceClock(1000);
  }

  // The form's composed picture against tests/demos/data/Name (QUOR_UPDATE_REFERENCES=1 writes
  // the reference instead).
  void ExpectScreenshotMatches(const std::string& Name) {
    F->UpdateNow();
    ExpectPictureMatches(*F->Surface(), "demos/data/" + Name);
  }

  THeadlessDriver* H = nullptr;
  std::unique_ptr<T> F;
};

}  // namespace quor::test
