// The rotatable scatter plot's exports: a bitmap file, the clipboard, an enhanced metafile and
// a printed page. The printer draws through a canvas that maps screen pixels isotropically onto
// printer pixels, as the classic printing path's mapping mode did.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Quor_quorbase_draw.h"
#include "chart/Quor_Rot3D.h"
#include "platform/core/MathRtl.h"
#include "platform/graphics/Clipboard.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Printer.h"
#include "platform/graphics/Screen.h"

namespace quor {

namespace {

// FileName's folder + its name up to the first "." + Ext.
std::string ExportName(const std::string& FileName, const char* Ext) {
  const size_t slash = FileName.find_last_of('/');
  const size_t name = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = FileName.find('.', name);
  return FileName.substr(0, dot == std::string::npos ? FileName.size() : dot) + Ext;
}

// Draws in screen pixels onto a printer page: device = Origin + logical * Num / Den, rounded,
// in both directions alike. Pens, fonts and pixels grow by the same factor. Measuring text
// answers in screen pixels, so layouts made for the screen hold.
class TMappedCanvas : public TCanvas {
 public:
  TMappedCanvas(TCanvas* Target, TPoint Origin, int Num, int Den)
      : TCanvas(ckPrinter), target_(Target), org_(Origin), num_(Num), den_(std::max(1, Den)) {}

  void MoveTo(int X, int Y) override {
    TCanvas::MoveTo(X, Y);
    target_->MoveTo(DX(X), DY(Y));
  }
  void LineTo(int X, int Y) override {
    SyncPen();
    target_->LineTo(DX(X), DY(Y));
    TCanvas::MoveTo(X, Y);
  }
  void Polyline(const TPoint* Points, int Count) override {
    SyncPen();
    const auto p = Map(Points, Count);
    target_->Polyline(p.data(), Count);
    if (Count > 0) TCanvas::MoveTo(Points[Count - 1].X, Points[Count - 1].Y);
  }
  void Polygon(const TPoint* Points, int Count) override {
    SyncShape();
    const auto p = Map(Points, Count);
    target_->Polygon(p.data(), Count);
  }
  void Rectangle(int X1, int Y1, int X2, int Y2) override {
    SyncShape();
    target_->Rectangle(DX(X1), DY(Y1), DX(X2), DY(Y2));
  }
  void Ellipse(int X1, int Y1, int X2, int Y2) override {
    SyncShape();
    target_->Ellipse(DX(X1), DY(Y1), DX(X2), DY(Y2));
  }
  void FillRect(const TRect& R) override {
    SyncShape();
    target_->FillRect(Rect(DX(R.Left), DY(R.Top), DX(R.Right), DY(R.Bottom)));
  }
  void SetPixels(int X, int Y, TColor Color) override {
    // A screen pixel becomes the block of printer pixels it covers.
    TBrush* b = target_->Brush();
    b->SetStyle(bsSolid);
    b->SetColor(Color);
    target_->FillRect(
        Rect(DX(X), DY(Y), std::max(DX(X + 1), DX(X) + 1), std::max(DY(Y + 1), DY(Y) + 1)));
  }
  void TextOut(int X, int Y, const std::string& Text) override {
    SyncShape();
    target_->Font()->Assign(Font());
    target_->Font()->SetHeight(Scale(Font()->Height()));
    target_->TextOut(DX(X), DY(Y), Text);
  }

 private:
  int Scale(int V) const { return int(std::llround(double(V) * num_ / den_)); }
  int DX(int X) const { return org_.X + Scale(X); }
  int DY(int Y) const { return org_.Y + Scale(Y); }
  std::vector<TPoint> Map(const TPoint* Points, int Count) const {
    std::vector<TPoint> p(size_t(std::max(0, Count)));
    for (int i = 0; i < Count; ++i) p[size_t(i)] = Point(DX(Points[i].X), DY(Points[i].Y));
    return p;
  }
  void SyncPen() {
    TPen* p = target_->Pen();
    p->SetColor(Pen()->Color());
    p->SetStyle(Pen()->Style());
    p->SetMode(Pen()->Mode());
    p->SetWidth(Pen()->Width() <= 0 ? 0 : std::max(1, Scale(Pen()->Width())));
  }
  void SyncShape() {
    SyncPen();
    target_->Brush()->Assign(Brush());
  }

  TCanvas* target_;
  TPoint org_;
  int num_, den_;
};

}  // namespace

void TRot3D::CopyToBMP(const std::string& FileName, bool IncludeFrame) {
  image_.SetSize(std::max(0, Width()), std::max(0, Height()));
  TCanvas* c = image_.Canvas();
  DrawBackground(c, image_.Width(), image_.Height(), false);
  RenderFrame(c, false);
  if (IncludeFrame) DrawOuterFrame(c, Width() - 1, Height() - 1, color_frame_);
  image_.SaveToFile(ExportName(FileName, ".bmp"));
}

void TRot3D::CopyToClipboard(bool IncludeFrame) {
  image_.SetSize(std::max(0, Width()), std::max(0, Height()));
  TCanvas* c = image_.Canvas();
  DrawBackground(c, image_.Width(), image_.Height(), false);
  RenderFrame(c, false);
  if (IncludeFrame) DrawOuterFrame(c, Width() - 1, Height() - 1, color_frame_);
  Clipboard().Assign(&image_);
}

void TRot3D::CopyToWMF(const std::string& FileName, bool IncludeFrame) {
  const int w = std::max(0, Width()) + 1, h = std::max(0, Height()) + 1;
  image_.SetSize(w, h);
  TMetafile mf;
  {
    TMetafileCanvas mc(&mf, TReferenceDevice{});
    DrawBackground(&mc, w, h, false);
    const int ppi = Screen().PixelsPerInch();
    mc.SetClipRect(Rect(0, 0, int(Round(double(w) * GetDeviceCaps(&mc, LOGPIXELSX) / ppi)),
                        int(Round(double(h) * GetDeviceCaps(&mc, LOGPIXELSY) / ppi))));
    RenderFrame(&mc, false);
    if (IncludeFrame) DrawOuterFrame(&mc, Width() - 1, Height() - 1, color_frame_);
  }
  mf.SetEnhanced(true);
  mf.SaveToFile(ExportName(FileName, ".wmf"));
}

void TRot3D::PrintIt(bool BlackWhite, bool IncludeFrame, double Scale) {
  TPrinter& prn = Printer();
  const int ppi = Screen().PixelsPerInch();
  const int lpx = prn.GetDeviceCaps(LOGPIXELSX), lpy = prn.GetDeviceCaps(LOGPIXELSY);
  const double scale = std::isfinite(Scale) && Scale > 0 ? Scale : 1.0;
  prn.SetTitle(Name());
  prn.BeginDoc();
  try {
    TCanvas* page = prn.Canvas();
    // Isotropic: window extent (ppi, ppi), viewport extent Round(LOGPIXELS * Scale); the two
    // resolutions of this printer are equal, so one factor serves both directions.
    const int vp = int(Round(lpx * scale));
    const int ox = std::max<int>(
        0,
        (prn.GetDeviceCaps(PHYSICALWIDTH) - int(Round(double(Width()) / ppi * scale * lpx))) / 2);
    const int oy = lpy / 2;
    page->SetClipRect(Rect(ox, oy, ox + int(Round(lpx * scale * (Width() - 1) / ppi)),
                           oy + int(Round(lpy * scale * (Height() - 1) / ppi))));
    TMappedCanvas c(page, Point(ox, oy), vp, ppi);
    c.Font()->SetPixelsPerInch(lpy);
    DrawBackground(&c, Width(), Height(), BlackWhite);
    RenderFrame(&c, BlackWhite);
    if (IncludeFrame)
      DrawFrame(&c, frame_style_, 0, 0, Width(), Height(), clWhite, 0xC0C0C0, 0x808080, clBlack,
                BlackWhite ? TColor(clBlack) : color_frame_);
    page->ResetClipRect();
  } catch (...) {
    // An open document would make every later print fail with "Printing in progress".
    prn.Abort();
    throw;
  }
  prn.EndDoc();
}

}  // namespace quor
