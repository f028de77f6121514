// Points read from a file named first on the command line ("x y" per line; a sine curve without
// one), plotted as a line with marks in a chart with axis captions. AutoRange fits the axes to
// the points: without it the chart shows its default window 0..1.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "chart/Quor_rchart.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

using namespace quor;

class TPlotForm : public TForm {
 public:
  explicit TPlotForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Points");
    SetClientWidth(480);
    SetClientHeight(320);
    chart_ = new TRChart(this);
    chart_->SetParent(this);
    chart_->SetAlign(alClient);
    chart_->ScalePropsX(1)->SetCaption("time [s]");
    chart_->ScalePropsY(1)->SetCaption("signal [V]");
  }
  void Plot(const std::vector<double>& xs, const std::vector<double>& ys) {
    chart_->ClearItems();
    chart_->SetDataColor(clNavy);
    for (size_t i = 0; i < xs.size(); ++i) {
      if (i == 0) chart_->AddMoveTo(xs[i], ys[i]); else chart_->AddLineTo(xs[i], ys[i]);
      chart_->AddMark(xs[i], ys[i], 1);
    }
    chart_->AutoRange(1, 5);  // 5 % margin around the points
    chart_->ShowItems();
  }

 private:
  TRChart* chart_;
};

int main(int argc, char** argv) {
  std::vector<double> xs, ys;
  if (argc > 1 && std::string(argv[1]).rfind("--", 0) != 0) {
    std::ifstream in(argv[1]);
    for (double x, y; in >> x >> y;) { xs.push_back(x); ys.push_back(y); }
  }
  if (xs.empty()) {
    for (int i = 0; i <= 40; ++i) { xs.push_back(0.25 * i); ys.push_back(std::sin(0.25 * i)); }
  }
  Application().Initialize(argc, argv);  // reads --screenshot FILE
  TPlotForm* form = nullptr;
  Application().CreateForm(form);
  form->Plot(xs, ys);
  Application().Run();
}
