// The file dialogs' form: a name field over the files of the current folder that match the
// chosen type, the folder's subfolders beside it (".." first), the type combo box below, OK and
// Cancel. A name typed with "*" or "?" becomes the list's mask, a folder's name opens it.
#include "platform/ui/FileDialogs.h"

#include <algorithm>

#include "platform/core/FileUtils.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/internal/DialogKit.h"

namespace quor {

namespace {

constexpr size_t kMaxPath = 4095;  // longest name the file system takes

using dialog::TNameList;

std::vector<std::string> SplitMasks(const std::string& Masks) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= Masks.size()) {
    const size_t end = std::min(Masks.find(';', start), Masks.size());
    const std::string m = Trim(Masks.substr(start, end - start));
    if (!m.empty()) out.push_back(m);
    start = end + 1;
  }
  return out;
}

// Masks match names in any letter case ("*.ASC" lists "data.asc"), as the classic dialogs did.
bool MatchesAny(const std::string& Name, const std::vector<std::string>& Masks) {
  const std::string name = AnsiUpperCase(Name);
  for (const std::string& m : Masks)
    if (m == "*.*" || MatchesMask(name, AnsiUpperCase(m))) return true;
  return Masks.empty();
}

}  // namespace

class TFileDialogForm : public dialog::TDialogForm {
 public:
  TFileDialogForm(TOpenDialog* Dialog, const std::string& Folder, const std::string& Name)
      : TDialogForm(!Dialog->Title().empty() ? Dialog->Title() : Dialog->IsSaveDialog() ? "Save As" : "Open",
                    424, 262),
        dialog_(Dialog),
        folder_(Folder) {
    MakeLabel("File &name:", 8, 8);
    name_ = Place(new TEdit(this), "FileNameEdit", Rect(8, 24, 196, 45));
    name_->SetText(Name);
    files_ = Place(new TNameList(this), "FileList", Rect(8, 50, 196, 198));
    MakeLabel("&Folders:", 208, 8);
    folder_label_ = MakeLabel("", 208, 28);
    folder_label_->SetName("FolderLabel");
    folders_ = Place(new TNameList(this), "FolderList", Rect(208, 50, 334, 198));
    MakeLabel(Dialog->IsSaveDialog() ? "Save file as &type:" : "List files of &type:", 8, 206);
    types_ = Place(new TComboBox(this), "FileTypeCombo", Rect(8, 222, 196, 243));
    types_->SetStyle(csDropDownList);
    for (const auto& [desc, mask] : Dialog->FilterPairs()) {
      types_->Items()->Add(desc);
      type_masks_.push_back(SplitMasks(mask));
    }
    if (!type_masks_.empty())
      types_->SetItemIndex(std::clamp(Dialog->FilterIndex(), 1, static_cast<int>(type_masks_.size())) - 1);
    TButton* ok = MakeOkCancel(Rect(344, 24, 416, 49), 0, 32, Dialog->IsSaveDialog() ? "&Save" : "&Open");
    ok->SetModalResult(mrNone);  // Confirm decides
    Wire(ok);
    SetActiveControl(name_);
    Fill();
    // The proposed name is selected, so that typing replaces it.
    name_->SelectAll();
  }

  TEdit* NameEdit() const { return name_; }
  const std::string& Folder() const { return folder_; }
  // The full name for a typed text: absolute as typed, else inside the current folder.
  std::string Resolve(const std::string& Text) const {
    return ExpandFileName(!Text.empty() && Text[0] == '/' ? Text : folder_ + "/" + Text);
  }

 private:
  void Wire(TButton* Ok) {
    files_->OnSelect = [this](TObject*) { name_->SetText(files_->Items()[files_->ItemIndex()]); };
    files_->OnDblClick = [this](TObject*) { Confirm(name_->Text()); };
    folders_->OnDblClick = [this](TObject*) { OpenFolder(folders_->ItemIndex()); };
    types_->OnChange = [this](TObject*) {
      dialog_->TypeChanged(types_->ItemIndex());
      mask_.clear();
      Fill();
    };
    Ok->OnClick = [this](TObject*) {
      if (ActiveControl() == folders_ && folders_->ItemIndex() >= 0) OpenFolder(folders_->ItemIndex());
      else Confirm(name_->Text());
    };
  }
  void OpenFolder(int Index) {
    folder_ = ExpandFileName(folder_ + "/" + folders_->Items()[Index]);
    Fill();
  }
  // Closes the form with the name when the dialog accepts it; a mask filters the list instead,
  // a folder opens.
  void Confirm(const std::string& Text) {
    const std::string t = Trim(Text);
    if (t.empty()) return;
    if (t.find_first_of("*?") != std::string::npos) {
      mask_ = SplitMasks(t);
      Fill();
      return;
    }
    std::string full = Resolve(t);
    if (DirectoryExists(full)) {
      folder_ = full;
      name_->SetText("");
      Fill();
      return;
    }
    if (dialog_->Accept(full)) {
      chosen_ = full;
      SetModalResult(mrOk);
    }
  }
  void Fill() {
    std::vector<std::string> files, dirs;
    const std::vector<std::string>& masks =
        !mask_.empty() ? mask_
        : types_->ItemIndex() >= 0 ? type_masks_[types_->ItemIndex()] : mask_;
    TSearchRec f;
    for (int r = FindFirst(folder_ + "/*", faDirectory, f); r == 0; r = FindNext(f)) {
      if (f.Name == "." || f.Name == "..") continue;
      if (f.Attr & faDirectory) dirs.push_back(f.Name);
      else if (MatchesAny(f.Name, masks)) files.push_back(f.Name);
    }
    FindClose(f);
    std::sort(files.begin(), files.end());
    std::sort(dirs.begin(), dirs.end());
    if (folder_ != "/") dirs.insert(dirs.begin(), "..");
    files_->SetItems(std::move(files));
    folders_->SetItems(std::move(dirs));
    folder_label_->SetCaption(MinimizeFolder(folder_));
  }
  // The folder's tail when the whole path would not fit beside the list.
  std::string MinimizeFolder(const std::string& Folder) const {
    return Folder.size() <= 34 ? Folder : "..." + Folder.substr(Folder.size() - 31);
  }

 public:
  std::string chosen_;

 private:
  TOpenDialog* dialog_;
  std::string folder_;
  TEdit* name_;
  TNameList* files_;
  TNameList* folders_;
  TLabel* folder_label_;
  TComboBox* types_;
  std::vector<std::vector<std::string>> type_masks_;
  std::vector<std::string> mask_;  // a typed mask, until the type changes
};

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

TOpenDialog::~TOpenDialog() = default;

std::string TOpenDialog::FileName() const {
  return form_ != nullptr ? form_->NameEdit()->Text() : file_name_;
}

void TOpenDialog::SetFileName(const std::string& Value) {
  if (form_ != nullptr) form_->NameEdit()->SetText(Value);
  else file_name_ = Value;
}

std::vector<std::pair<std::string, std::string>> TOpenDialog::FilterPairs() const {
  std::vector<std::string> parts;
  size_t start = 0;
  while (!filter_.empty() && start <= filter_.size()) {
    const size_t end = std::min(filter_.find('|', start), filter_.size());
    parts.push_back(filter_.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
  return pairs;
}

void TOpenDialog::TypeChanged(int Index) {
  filter_index_ = Index + 1;
  if (OnTypeChange) OnTypeChange(this);
}

bool TOpenDialog::Accept(std::string& Name) {
  const std::string ext = ExtractFileExt(ExtractFileName(Name));
  if (ext.empty() && !default_ext_.empty()) Name += "." + default_ext_;
  options_.Exclude(ofExtensionDifferent);
  if (!SameText(ExtractFileExt(Name), "." + default_ext_) && !default_ext_.empty())
    options_.Include(ofExtensionDifferent);
  const bool exists = FileExists(Name);
  if (options_.Contains(ofPathMustExist) && !DirectoryExists(ExtractFileDir(Name))) {
    MessageDlg(Name + "\nPath does not exist.\nCheck the path and try again.", mtWarning, {mbOK});
    return false;
  }
  if (options_.Contains(ofFileMustExist) && !exists) {
    MessageDlg(Name + "\nFile not found.\nCheck the file name and try again.", mtWarning, {mbOK});
    return false;
  }
  if (options_.Contains(ofCreatePrompt) && !exists &&
      MessageDlg(Name + "\nThis file does not exist.\nDo you want to create it?", mtConfirmation,
                 {mbYes, mbNo}) != mrYes)
    return false;
  if (options_.Contains(ofOverwritePrompt) && exists &&
      MessageDlg(Name + " already exists.\nDo you want to replace it?", mtWarning, {mbYes, mbNo}) != mrYes)
    return false;
  return true;
}

bool TOpenDialog::Execute() {
  last_error_ = 0;
  if (file_name_.size() > kMaxPath || file_name_.find('\0') != std::string::npos) {
    last_error_ = FNERR_INVALIDFILENAME;
    return false;
  }
  std::string folder = initial_dir_;
  if (folder.empty() || !DirectoryExists(folder)) {
    const std::string dir = ExtractFileDir(file_name_);
    folder = !dir.empty() && DirectoryExists(dir) ? dir : GetCurrentDir();
  }
  TFileDialogForm form(this, ExpandFileName(folder),
                       ExtractFileDir(file_name_).empty() ? file_name_ : ExtractFileName(file_name_));
  TValueScope<TFileDialogForm*> shown(form_, &form);
  const bool ok = RunDialog(form, IsSaveDialog() ? "SaveDialog" : "OpenDialog", file_name_,
                            [&](const std::string& Value) {
                              std::string full = form.Resolve(Value);
                              if (Value.empty() || !Accept(full)) return false;
                              form.chosen_ = full;
                              return true;
                            });
  if (ok) file_name_ = form.chosen_;
  return ok;
}

}  // namespace quor
