// Part of the base unit: the small persistent settings objects that visual components embed --
// a text label placed over a chart (with its XML fragment), the options for writing dates and
// times on calendar axes, and a movable cross-hair. Drawing them is the owner's business; each
// reports every change through OnChange so the owner can repaint. Stands on the base types,
// the platform's fonts, colours and text files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Quor_quorbase.h"
#include "platform/core/Object.h"
#include "platform/core/TextFile.h"
#include "platform/graphics/GraphicsEnums.h"
#include "platform/graphics/GraphicsTypes.h"

namespace quor {

class TFont;

// ---------------------------------------------------------------------------------------------
// Text label

class TCustomTextLabel : public TPersistent {
 public:
  TCustomTextLabel();
  ~TCustomTextLabel() override;

  void Assign(TPersistent* Source) override;

  double PosX() const { return PosX_; }
  double PosY() const { return PosY_; }
  int Layer() const { return Layer_; }
  int ShadowDx() const { return XShadow_; }
  int ShadowDy() const { return YShadow_; }
  TColor ColorShadow() const { return ColorShadow_; }
  TAlignment Alignment() const { return Alignment_; }
  TVerticalAlignment VerticalAlignment() const { return VertAlign_; }
  TTxtLblAttachMode AttachToData() const { return AttachDat_; }
  TColor ColorBkg() const { return ColorBkg_; }
  TColor ColorBorder() const { return ColorBrd_; }
  bool Transparent() const { return TransPar_; }
  // The label owns its font and frees it; owners must not delete it.
  TFont* Font() const { return Font_.get(); }
  const std::string& Caption() const { return Caption_; }
  TTxtLblMode Mode() const { return Mode_; }
  bool Visible() const { return Visible_; }

  // Each setter stores the value and raises OnChange with the label as sender.
  void SetTxtLblPosX(double Value);
  void SetTxtLblPosY(double Value);
  // Only 1..16; any other layer is ignored without a notification.
  void SetTxtLblLayer(int Value);
  void SetTxtLblScreenPos(TTxtLblAttachMode Value);
  void SetTxtLblAlignment(TAlignment Value);
  void SetTxtLblVertAlignment(TVerticalAlignment Value);
  void SetTxtLblColorBkg(TColor Value);
  void SetTxtLblColorBrd(TColor Value);
  void SetTxtLblColorShadow(TColor Value);
  void SetTxtLblShadowDx(int Value);
  void SetTxtLblShadowDy(int Value);
  void SetTxtLblVisible(bool Value);
  void SetTxtLblTranspar(bool Value);
  void SetTxtLblMode(TTxtLblMode Value);
  // Copies the settings of Value into the label's own font.
  void SetTxtLblFont(TFont* Value);
  // Control characters other than the line feed become blanks.
  void SetTxtLblCaption(const std::string& Value);

  // Property writers under their property names.
  void SetPosX(double Value) { SetTxtLblPosX(Value); }
  void SetPosY(double Value) { SetTxtLblPosY(Value); }
  void SetLayer(int Value) { SetTxtLblLayer(Value); }
  void SetShadowDx(int Value) { SetTxtLblShadowDx(Value); }
  void SetShadowDy(int Value) { SetTxtLblShadowDy(Value); }
  void SetColorShadow(TColor Value) { SetTxtLblColorShadow(Value); }
  void SetAlignment(TAlignment Value) { SetTxtLblAlignment(Value); }
  void SetVerticalAlignment(TVerticalAlignment Value) { SetTxtLblVertAlignment(Value); }
  void SetAttachToData(TTxtLblAttachMode Value) { SetTxtLblScreenPos(Value); }
  void SetColorBkg(TColor Value) { SetTxtLblColorBkg(Value); }
  void SetColorBorder(TColor Value) { SetTxtLblColorBrd(Value); }
  void SetTransparent(bool Value) { SetTxtLblTranspar(Value); }
  void SetFont(TFont* Value) { SetTxtLblFont(Value); }
  void SetCaption(const std::string& Value) { SetTxtLblCaption(Value); }
  void SetMode(TTxtLblMode Value) { SetTxtLblMode(Value); }
  void SetVisible(bool Value) { SetTxtLblVisible(Value); }

  // Raises OnChange when a handler is set.
  void Changed();

  // Writes the label as an XML fragment (root element custtextlbl). Indent is clamped into
  // 1..255 blanks.
  void WriteToOpenXMLFile(TTextFile& OutFile, bool WriteHeader, const std::string& ID,
                          int Indent) const;
  // Reads the next fragment from the file's position; with a non-empty ID only the fragment of
  // that id (case-insensitive). Restores position, caption, colours, shadow offsets, layer,
  // transparency, visibility and alignment, then raises OnChange once. False when no fragment
  // is found or the file ends before its closing tag (what was read so far is kept).
  bool ReadFromOpenXMLFile(TTextFile& InFile, const std::string& ID);

  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  double PosX_ = 100;
  double PosY_ = 10;
  int Layer_ = 1;
  int XShadow_ = 0;
  int YShadow_ = 0;
  TColor ColorShadow_ = 0x808080;
  TAlignment Alignment_ = taCenter;
  TVerticalAlignment VertAlign_ = vaBottom;
  TTxtLblAttachMode AttachDat_ = tlamNone;
  TColor ColorBkg_ = 0xC0C0C0;
  TColor ColorBrd_ = clBlack;
  bool TransPar_ = false;
  std::unique_ptr<TFont> Font_;
  std::string Caption_;
  TTxtLblMode Mode_ = tlsimple;
  bool Visible_ = true;
};

// ---------------------------------------------------------------------------------------------
// Date and time format of calendar axes

class TDTLabel : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;

  TTimeFormat TimeFormat() const { return TimeFormat_; }
  char DateSeparator() const { return DateSeparator_; }
  char TimeSeparator() const { return TimeSeparator_; }
  TYearLength YearLength() const { return YearLength_; }
  bool MonthName() const { return MonthName_; }
  TDateOrder DateOrder() const { return DateOrder_; }
  TDateForTime DateForTime() const { return DateForTime_; }

  // These two always notify; the others only when the value changes.
  void SetDAteOrder(TDateOrder Value);
  void SetTimeFormat(TTimeFormat Value);
  void SetDateSeparator(char Value);
  void SetTimeSeparator(char Value);
  void SetYearLength(TYearLength Value);
  void SetDateForTime(TDateForTime Value);
  void SetMonthName(bool Value);
  void SetDateOrder(TDateOrder Value) { SetDAteOrder(Value); }

  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  void Changed();

  TTimeFormat TimeFormat_ = tfHHMMSS;
  char DateSeparator_ = '\0';
  char TimeSeparator_ = '\0';
  TYearLength YearLength_ = ylNone;
  bool MonthName_ = false;
  TDateOrder DateOrder_ = doMMDDYY;
  TDateForTime DateForTime_ = dtNone;
};

// ---------------------------------------------------------------------------------------------
// Cross-hair

class TCrossHair : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;

  double PosX() const { return PosX_; }
  double PosY() const { return PosY_; }
  TColor Color() const { return Color_; }
  TCrossHMode Mode() const { return Mode_; }
  TPenStyle LineType() const { return LineType_; }
  int LineWid() const { return LineWid_; }
  int Layer() const { return Layer_; }

  // Each stores and notifies.
  void SetCrossHPosX(double Value);
  void SetCrossHPosY(double Value);
  void SetCrossHColor(TColor Value);
  void SetCrossHMode(TCrossHMode Value);
  void SetCrossHLineType(TPenStyle Value);
  void SetCrossHLineWid(int Value);
  // Clamped into 1..16 first.
  void SetCrossHLayer(int Value);
  // Notifies only when at least one coordinate changes.
  void SetPos(double X, double Y);

  void SetPosX(double Value) { SetCrossHPosX(Value); }
  void SetPosY(double Value) { SetCrossHPosY(Value); }
  void SetColor(TColor Value) { SetCrossHColor(Value); }
  void SetMode(TCrossHMode Value) { SetCrossHMode(Value); }
  void SetLineType(TPenStyle Value) { SetCrossHLineType(Value); }
  void SetLineWid(int Value) { SetCrossHLineWid(Value); }
  void SetLayer(int Value) { SetCrossHLayer(Value); }

  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  void Changed();

  double PosX_ = 0;
  double PosY_ = 0;
  TColor Color_ = clBlack;
  TCrossHMode Mode_ = chOff;
  TPenStyle LineType_ = psSolid;
  int LineWid_ = 0;
  int Layer_ = 0;
};

}  // namespace quor
