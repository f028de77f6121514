// The universal save dialog: the platform's save dialog (or a handler in its place), then the
// forbidden-folder and overwrite questions, repeated until the user settles.
#include <climits>
#include <memory>

#include "base/Quor_filesys.h"
#include "base/Quor_streams.h"
#include "base/Quor_stringl.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"

namespace quor {

namespace {

// The folders of an absolute path with "." and ".." resolved.
std::vector<std::string> PathFolders(const std::string& Path) {
  std::vector<std::string> parts;
  // Relative paths become absolute here, so two paths written differently can be compared folder
  // by folder.
  const std::string full = ExpandFileName(Path);
  size_t start = 0;
  while (start < full.size()) {
    // Clamping turns "no more slashes" into the end of the string, so the last folder is taken too
    // and the next start ends the loop. "/a/../b" pushes "a", drops it again and leaves just "b".
    const size_t end = std::min(full.find('/', start), full.size());
    const std::string part = full.substr(start, end - start);
    if (part == "..") {
      // A ".." at the root has nothing to drop and is ignored.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  return parts;
}

// The extension a file type's mask stands for: its first mask without the leading character;
// "" when that holds a wildcard (".*") or nothing.
std::string MaskExtension(const std::string& Masks) {
  // "*.txt;*.asc" is cut to "*.txt" and gives ".txt", dot included; "*.*" gives ".*" and thus "".
  const std::string first = Trim(Masks.substr(0, Masks.find(';')));
  const std::string ext = first.size() > 1 ? first.substr(1) : std::string();
  return ext.find_first_of("*?") == std::string::npos ? ext : std::string();
}

}  // namespace

TUnivSaveDialog::TUnivSaveDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

TUnivSaveDialog::~TUnivSaveDialog() = default;

// Always throws, which is why Confirm can end in a call to it without returning a value.
void TUnivSaveDialog::Fail(const std::string& Text) const {
  throw EQuorFileSysError("Component \"" + Name() + "\":" + Text);
}

std::string TUnivSaveDialog::ExtractParamAsString(const std::string& Name) const {
  return ScanForXMLAttrib(params_, Name);
}

// An attribute that is there but empty counts as missing.
std::string TUnivSaveDialog::RequiredParam(const std::string& Name) const {
  std::string v = ExtractParamAsString(Name);
  if (v.empty()) Fail(" " + Name + " is not specified in property Parameters");
  return v;
}

int TUnivSaveDialog::ExtractParamAsInt(const std::string& Name) const {
  const std::string v = RequiredParam(Name);
  size_t i = v.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  const bool negative = v[i] == '-';
  if (v[i] == '+' || v[i] == '-') ++i;
  int64_t n = 0;
  // Capping at INT_MAX + 1 in each step keeps n * 10 within 64 bits, and the extra 1 lets INT_MIN
  // through. "-9999999999" stops at 2147483648 and gives -2147483648; without the sign it gives
  // 2147483647. Text behind the digits is ignored, and no digits give 0.
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
    n = std::min<int64_t>(n * 10 + (v[i] - '0'), int64_t{INT_MAX} + 1);
  n = negative ? -n : std::min<int64_t>(n, INT_MAX);
  return static_cast<int>(n);
}

double TUnivSaveDialog::ExtractParamAsDouble(const std::string& Name) const {
  TStringStream s(RequiredParam(Name));
  return ScanStreamFPNum(&s, true, 3);
}

bool TUnivSaveDialog::IsForbiddenDir(const std::string& Path) const {
  if (Path.empty() || forbidden_dir_.empty()) return false;
  const std::vector<std::string> path = PathFolders(Path), forbidden = PathFolders(forbidden_dir_);
  if (forbidden.size() > path.size()) return false;
  // Whole folders are compared, ignoring case: with "/data/old" forbidden, "/Data/Old/x" matches
  // but "/data/older" does not. A forbidden root has no folders and so matches every non-empty
  // path.
  for (size_t i = 0; i < forbidden.size(); ++i)
    if (!AnsiSameText(path[i], forbidden[i])) return false;
  return true;
}

TModalResult TUnivSaveDialog::RunStandardDialog() {
  TSaveDialog dlg(nullptr);  // a fresh one for each pass
  TOpenStringArray parts;
  const int n = Tokenize(ExtractParamAsString("filter"), "|", parts);
  std::vector<std::string> masks;
  std::string filter;
  // The filter alternates names and masks; a last name without a mask is dropped.
  for (int i = 0; i + 1 < n; i += 2) {
    filter += (filter.empty() ? "" : "|") + parts[i] + "|" + parts[i + 1];
    masks.push_back(parts[i + 1]);
  }
  dlg.SetFilter(filter);
  dlg.SetTitle(ExtractParamAsString("caption"));
  dlg.SetInitialDir(ExtractParamAsString("initialdir"));
  dlg.SetFilterIndex(filter_index_);
  dlg.SetFileName(file_name_);
  dlg.OnTypeChange = [&dlg, &masks](TObject*) {
    // FilterIndex counts from 1, masks from 0.
    const int k = dlg.FilterIndex() - 1;
    const std::string ext = k >= 0 && k < static_cast<int>(masks.size()) ? MaskExtension(masks[k]) : "";
    if (!ext.empty()) dlg.SetFileName(ChangeFileExt(dlg.FileName(), ext));
  };
  const bool ok = dlg.Execute();
  // A false result is a plain cancel unless the dialog also reports an error code.
  if (!ok && dlg.LastError() != 0)
    Fail(" Error in standard dialog (errnum = $" + IntToHex(dlg.LastError() & 0xFFFF, 4) + ").");
  // Kept even after a cancel; the next pass starts from this name and file type.
  file_name_ = dlg.FileName();
  filter_index_ = dlg.FilterIndex();
  std::string ext = ExtractParamAsString("ext");
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);  // "ext" may be written with its dot
  // Replaces the extension the user chose, before Confirm runs, so the overwrite check sees the
  // final name.
  if (!ext.empty()) file_name_ = StripExtension(file_name_) + "." + ext;
  return ok ? mrOk : mrCancel;
}

// Returns 1 to accept the name, 0 to give up and -1 to show the dialog again.
int TUnivSaveDialog::Confirm() {
  const std::string dir = ExtractFileDir(file_name_);
  if (IsForbiddenDir(dir)) {
    // Without a handler, or with one that leaves the reply alone, the folder is accepted.
    TModalResult reply = mrYes;
    if (OnForbiddenDir) OnForbiddenDir(this, dir, reply);
    if (reply == mrCancel) return 0;
    if (reply != mrYes) return -1;
  }
  // Stays false when no OnFileCheck is assigned, so no overwrite question follows.
  bool exists = false;
  if (use_std_diag_) exists = FileExists(file_name_);
  else if (OnFileCheck) OnFileCheck(this, file_name_, exists);
  if (!exists) return 1;
  if (!OnOverwrite) Fail(" Overwrite dialog is not assigned");
  // A handler that sets no reply sends the user back to the dialog.
  TModalResult reply = mrNo;
  OnOverwrite(this, file_name_, reply);
  if (reply == mrYes) return 1;
  if (reply == mrCancel) return 0;
  if (reply == mrNo) return -1;
  Fail(" Invalid reply argument from overwrite dialog");
}

bool TUnivSaveDialog::Execute() {
  for (;;) {
    // A select handler that leaves the action untouched ends the dialog as cancelled.
    TModalResult action = mrCancel;
    if (use_std_diag_) {
      action = RunStandardDialog();
    } else {
      if (!OnFileSelect) Fail(" File select dialog is not assigned");
      OnFileSelect(this, params_, action, file_name_);
    }
    if (action != mrOk) return false;
    const int verdict = Confirm();
    if (verdict >= 0) return verdict == 1;
  }
}

}  // namespace quor
