// Shared pieces of the UI tests: a headless form fixture, a control that logs its events, and
// pixel access to a form's composed surface.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

namespace quor::test {

// A windowed control that fills itself with its colour and writes every event into a log.
class TProbe : public TCustomControl {
 public:
  TProbe(TComponent* Owner, std::vector<std::string>* Log, const std::string& Tag)
      : TCustomControl(Owner), log_(Log), tag_(Tag) {
    SetTabStop(true);
  }
  int Paints = 0;
  intptr_t DlgCode = 0;

 protected:
  void Paint() override {
    ++Paints;
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
  }
  void Click() override { Log("click"); TCustomControl::Click(); }
  void DblClick() override { Log("dblclick"); TCustomControl::DblClick(); }
  void MouseDown(TMouseButton B, TShiftState S, int X, int Y) override {
    Log(std::string("down") + (S.Contains(ssDouble) ? "2" : "") + Pos(X, Y));
    TCustomControl::MouseDown(B, S, X, Y);
  }
  void MouseUp(TMouseButton B, TShiftState S, int X, int Y) override {
    Log("up" + Pos(X, Y));
    TCustomControl::MouseUp(B, S, X, Y);
  }
  void MouseMove(TShiftState S, int X, int Y) override {
    Log("move" + Pos(X, Y));
    TCustomControl::MouseMove(S, X, Y);
  }
  void MouseEnter() override { Log("enter"); TCustomControl::MouseEnter(); }
  void MouseLeave() override { Log("leave"); TCustomControl::MouseLeave(); }
  void DoEnter() override { Log("focus"); TCustomControl::DoEnter(); }
  void DoExit() override { Log("blur"); TCustomControl::DoExit(); }
  void KeyDown(Word& K, TShiftState S) override {
    TCustomControl::KeyDown(K, S);
    Log("keydown " + std::to_string(K));
  }
  void KeyPress(char& K) override {
    TCustomControl::KeyPress(K);
    if (K != 0) Log(std::string("keypress ") + (K >= 32 ? std::string(1, K) : "#" + std::to_string(int(K))));
  }
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_GETDLGCODE) {
      M.Result = DlgCode;
      return;
    }
    TCustomControl::WndProc(M);
  }

 private:
  void Log(const std::string& S) {
    if (log_) log_->push_back(tag_.empty() ? S : tag_ + ":" + S);
  }
  static std::string Pos(int X, int Y) { return " " + std::to_string(X) + "," + std::to_string(Y); }
  std::vector<std::string>* log_;
  std::string tag_;
};

// A shown headless form of a known client size, cleaned up after each test.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    H = &UseHeadless();
    H->ClearRecords();
    H->ClearAnswers();
    Application().ResetTerminated();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(100, 80, 0, 0);
    Form->SetClientWidth(300);
    Form->SetClientHeight(200);
    Form->SetColor(clWhite);
  }
  void TearDown() override {
    Form.reset();
    Application().ProcessMessages();
    Application().SetMainForm(nullptr);
    Application().OnException = nullptr;
  }
  void ShowForm() {
    Form->Show();
    Application().ProcessMessages();
  }
  // A control of type T owned by the form, placed on Parent at R.
  template <class T>
  T* Make(TWinControl* Parent, TRect R) {
    auto* c = new T(Form.get());
    c->SetParent(Parent);
    c->SetBoundsRect(R);
    return c;
  }
  // A main menu with one entry, so that a menu bar stands above the client area.
  void AddMenuBar() {
  auto* main = new TMainMenu(Form.get());
  auto* file = new TMenuItem(Form.get());
  file->SetCaption("&File");
  main->Items()->Add(file);
  Form->SetMenu(main);
  }
  TProbe* Probe(TWinControl* Parent, const std::string& Tag, TRect R, TColor C = clRed) {
    auto* p = new TProbe(Form.get(), &Log, Tag);
    p->SetBoundsRect(R);
    p->SetColor(C);
    p->SetParent(Parent);
    return p;
  }
  // Colour of the composed pixel at client point (X, Y) of Control.
  TColor PixelAt(TControl* Control, int X, int Y) {
    Form->UpdateNow();
    const TPoint o = Control->SurfaceOrigin();
    return PixelToColor(Form->Surface()->ScanLine(o.Y + Y)[o.X + X]);
  }
  // The box (right and bottom exclusive) of the composed pixels of Control, within Area (client
  // coordinates), whose colour Pick takes; a test that finds none fails.
  TRect PixelBox(TControl* Control, const TRect& Area, const std::function<bool(TColor)>& Pick) {
    Form->UpdateNow();
    const TPoint o = Control->SurfaceOrigin();
    TRect box = Rect(Area.Right, Area.Bottom, Area.Left, Area.Top);
    for (int y = Area.Top; y < Area.Bottom; ++y)
      for (int x = Area.Left; x < Area.Right; ++x) {
        if (!Pick(PixelToColor(Form->Surface()->ScanLine(o.Y + y)[o.X + x]))) continue;
        box = Rect(std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                   std::max(box.Bottom, y + 1));
      }
    EXPECT_LT(box.Left, box.Right) << "no such pixel in " << Control->ClassName();
    return box;
  }
  // Dark enough to be text ink (anti-aliased glyph cores among them).
  static bool IsInk(TColor C) { return GetRValue(C) < 0x80 && GetGValue(C) < 0x80 && GetBValue(C) < 0x80; }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> l;
    l.swap(Log);
    return l;
  }

  THeadlessDriver* H = nullptr;
  std::unique_ptr<TForm> Form;
  std::vector<std::string> Log;
};

}  // namespace quor::test
