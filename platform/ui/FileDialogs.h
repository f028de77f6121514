// The file open and save dialogs: modal forms of our own in the classic look (a file-name field
// over a file list filtered by the type's masks, a folder list, a file-type combo box). Headless, a queued answer names the file (or an action works the form
// by synthetic input).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Set.h"
#include "platform/ui/CommonDialog.h"

namespace quor {

// The options the file dialogs honour. ofExtensionDifferent is set by Execute when the chosen
// name's extension is not DefaultExt.
enum TOpenOption : uint8_t {
  ofOverwritePrompt,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
};
using TOpenOptions = TSet<TOpenOption>;

class TFileDialogForm;

// The file-open dialog. Filter holds descriptions and masks in turn, separated by "|"
// ("Text (*.txt)|*.txt;*.log|All (*.*)|*.*"); FilterIndex counts its pairs from 1. While the
// dialog is up, FileName is the text of its name field and setting it changes that field.
class TOpenDialog : public TCommonDialog {
 public:
  explicit TOpenDialog(TComponent* AOwner);
  ~TOpenDialog() override;

  std::string FileName() const;
  void SetFileName(const std::string& Value);
  const std::string& Filter() const { return filter_; }
  void SetFilter(const std::string& Value) { filter_ = Value; }
  int FilterIndex() const { return filter_index_; }
  void SetFilterIndex(int Value) { filter_index_ = Value; }
  const std::string& InitialDir() const { return initial_dir_; }
  void SetInitialDir(const std::string& Value) { initial_dir_ = Value; }
  const std::string& DefaultExt() const { return default_ext_; }
  void SetDefaultExt(const std::string& Value) { default_ext_ = Value; }
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& Value) { title_ = Value; }
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions Value) { options_ = Value; }

  bool Execute() override;

  // Raised when the user picks another file type (FilterIndex already changed).
  TNotifyEvent OnTypeChange;

  // The (description, mask) pairs of Filter.
  std::vector<std::pair<std::string, std::string>> FilterPairs() const;

 protected:
  virtual bool IsSaveDialog() const { return false; }

 private:
  friend class TFileDialogForm;
  // Whether the chosen full name may be returned; asks the prompts the options call for.
  bool Accept(std::string& Name);
  void TypeChanged(int Index);

  std::string file_name_, filter_, initial_dir_, default_ext_, title_;
  int filter_index_ = 1;
  TOpenOptions options_;
  TFileDialogForm* form_ = nullptr;  // while Execute shows it
};

// The file-save dialog: the same form captioned "Save As" with a save-type list.
class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

 protected:
  bool IsSaveDialog() const override { return true; }
};

}  // namespace quor
