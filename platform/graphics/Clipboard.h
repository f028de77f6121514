// The clipboard: text, a bitmap or a metafile held in the process, and the host interface through
// which a window backend shares the contents with the desktop's clipboard. Stands on bitmaps,
// pictures and metafiles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/Graphics.h"

namespace quor {

class TMetafile;
class TClipboard;

using TClipboardFormat = uint16_t;
constexpr TClipboardFormat CF_TEXT = 1;
constexpr TClipboardFormat CF_BITMAP = 2;
constexpr TClipboardFormat CF_DIB = 8;
constexpr TClipboardFormat CF_UNICODETEXT = 13;
constexpr TClipboardFormat CF_ENHMETAFILE = 14;
// Any picture: a bitmap or a metafile.
constexpr TClipboardFormat CF_PICTURE = 0xC001;

// What a window backend implements to connect the clipboard to the desktop's. Neither call is
// made again while one runs, and changes a host makes from within them are not reported back.
class TClipboardHost {
 public:
  virtual ~TClipboardHost();
  // This process put new contents on the clipboard (empty when it was cleared).
  virtual void ContentsChanged(TClipboard& Clipboard) = 0;
  // The clipboard is about to be read: a host whose desktop clipboard was changed by another
  // program puts those contents in now (SetAsText, Assign).
  virtual void Refresh(TClipboard& Clipboard) = 0;
};

class TClipboard : public TPersistent {
 public:
  TClipboard();
  ~TClipboard() override;
  TClipboard(const TClipboard&) = delete;
  TClipboard& operator=(const TClipboard&) = delete;

  // Text goes in as UTF-8 and is offered as both text formats.
  std::string AsText();
  void SetAsText(const std::string& Value);

  bool HasFormat(TClipboardFormat Format);
  void Clear();

  // Puts a copy of a bitmap, a metafile, a picture's graphic or any graphic that converts to a
  // bitmap on the clipboard, replacing what it held; nullptr clears it. Other sources raise
  // EConvertError.
  void Assign(TPersistent* Source) override;

  // Changes between Open and the matching Close reach the host once, at the Close.
  void Open();
  void Close();

  // The host is not owned; nullptr keeps the contents in the process only.
  TClipboardHost* Host() const { return host_; }
  void SetHost(TClipboardHost* Value) { host_ = Value; }

 protected:
  // Into a bitmap (a metafile is painted on white at its size), a metafile or a picture; a
  // destination the contents cannot fill raises EConvertError.
  void AssignTo(TPersistent* Dest) override;

 private:
  void Refresh();
  void Changed();

  std::string text_;
  bool has_text_ = false;
  std::unique_ptr<TBitmap> bitmap_;
  std::unique_ptr<TMetafile> metafile_;
  TClipboardHost* host_ = nullptr;
  int open_count_ = 0;
  bool pending_ = false;  // changed while open
  bool in_host_ = false;
};

// The one clipboard of the process, made on first use.
TClipboard& Clipboard();

}  // namespace quor
