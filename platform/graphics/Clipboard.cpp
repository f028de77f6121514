// The in-process clipboard and its host notifications.
#include "platform/graphics/Clipboard.h"

#include "platform/core/ScopeGuard.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Picture.h"

namespace quor {

TClipboardHost::~TClipboardHost() = default;

TClipboard::TClipboard() = default;
// Defined here, where Metafile.h is included: the header only forward-declares TMetafile, and
// unique_ptr needs the complete type to delete it.
TClipboard::~TClipboard() = default;

void TClipboard::Refresh() {
  // The in_host_ test stops recursion when a host reads the clipboard from inside its own
  // callback.
  if (!host_ || in_host_) return;
  const TFlagScope in_host(in_host_);
  host_->Refresh(*this);
}

void TClipboard::Changed() {
  // Changes made by the host itself are dropped here, not kept as pending, so they are not
  // reported later either.
  if (!host_ || in_host_) return;
  if (open_count_ > 0) {
    pending_ = true;
    return;
  }
  const TFlagScope in_host(in_host_);
  host_->ContentsChanged(*this);
}

void TClipboard::Open() { ++open_count_; }

// Pairs nest: after Open, Open, SetAsText, Close, Close, the host hears of the text at the second
// Close. A Close without an Open is ignored.
void TClipboard::Close() {
  if (open_count_ == 0) return;
  if (--open_count_ == 0 && pending_) {
    pending_ = false;
    Changed();
  }
}

std::string TClipboard::AsText() {
  Refresh();
  // has_text_ tells empty text from no text; this call returns an empty string for both, while
  // HasFormat distinguishes them.
  return has_text_ ? text_ : std::string();
}

// New text drops any picture, just as Assign drops the text: the clipboard holds one kind of
// content at a time.
void TClipboard::SetAsText(const std::string& Value) {
  bitmap_.reset();
  metafile_.reset();
  text_ = Value;
  has_text_ = true;
  Changed();
}

bool TClipboard::HasFormat(TClipboardFormat Format) {
  Refresh();
  switch (Format) {
    case CF_TEXT:
    case CF_UNICODETEXT:
      return has_text_;
    case CF_BITMAP:
    case CF_DIB:
      return bitmap_ != nullptr;
    case CF_ENHMETAFILE:
      return metafile_ != nullptr;
    case CF_PICTURE:
      return bitmap_ || metafile_;
    default:
      return false;
  }
}

void TClipboard::Clear() {
  text_.clear();
  has_text_ = false;
  bitmap_.reset();
  metafile_.reset();
  Changed();
}

void TClipboard::Assign(TPersistent* Source) {
  if (!Source) {
    Clear();
    return;
  }
  TGraphic* graphic = dynamic_cast<TGraphic*>(Source);
  // A picture stands for the graphic inside it; one without a graphic clears the clipboard.
  if (auto* picture = dynamic_cast<TPicture*>(Source)) {
    graphic = picture->Graphic();
    if (!graphic) {
      Clear();
      return;
    }
  }
  if (!graphic) {
    // Reached before any member is touched, so a refused source leaves the contents as they were.
    TPersistent::Assign(Source);
    return;
  }
  // The copy is made first, so a graphic that cannot be copied leaves the clipboard alone.
  if (auto* mf = dynamic_cast<TMetafile*>(graphic)) {
    auto copy = std::make_unique<TMetafile>();
    copy->Assign(mf);
    bitmap_.reset();
    metafile_ = std::move(copy);
  } else {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(graphic);
    metafile_.reset();
    bitmap_ = std::move(copy);
  }
  text_.clear();
  has_text_ = false;
  Changed();
}

// Each branch returns once it has filled the destination. Contents that do not fit, such as a
// bitmap wanted as a metafile, fall through to the inherited call at the end.
void TClipboard::AssignTo(TPersistent* Dest) {
  Refresh();
  if (auto* picture = dynamic_cast<TPicture*>(Dest)) {
    if (bitmap_) return picture->SetGraphic(bitmap_.get());
    if (metafile_) return picture->SetGraphic(metafile_.get());
  } else if (auto* mf = dynamic_cast<TMetafile*>(Dest)) {
    if (metafile_) return mf->Assign(metafile_.get());
  } else if (auto* bmp = dynamic_cast<TBitmap*>(Dest)) {
    if (bitmap_) return bmp->Assign(bitmap_.get());
    if (metafile_) return bmp->Assign(metafile_.get());
  }
  TPersistent::AssignTo(Dest);
}

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}

}  // namespace quor
