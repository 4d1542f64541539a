// What a settings page costs when it is shown and saved: every bound control
// looks its element up in the whole document, and a save merges the page's
// fragments into the stored document.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/settingsdoc/break_set_model.h"
#include "console/settingsdoc/default_document.h"
#include "console/settingsdoc/settings_merge.h"
#include "console/settingsdoc/xml_value.h"
#include "lib/break_settings_table.h"
#include "lib/xml_text.h"

namespace {

// Showing a page of every setting: one lookup per element.
void BM_DistributeDefaultDocument(benchmark::State& state) {
    const std::string& document = tw::DefaultSettingsText();
    for (auto _ : state) {
        for (const tw::ElementSpec& spec : tw::kBreakSettingsElements)
            benchmark::DoNotOptimize(tw::ExtractXMLValue(spec.name, spec.name, document));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tw::kBreakSettingsElements.size()));
}
BENCHMARK(BM_DistributeDefaultDocument);

// Saving a page of every setting.
void BM_MergeEveryElement(benchmark::State& state) {
    std::vector<std::string> fragments;
    for (const tw::ElementSpec& spec : tw::kBreakSettingsElements) {
        if (spec.kind != tw::ElementKind::Group) fragments.push_back(tw::XmlElementText(spec.name, "-1"));
    }
    const std::string gathered = tw::GatheredDocument(fragments);
    for (auto _ : state)
        benchmark::DoNotOptimize(tw::MergeSettings(gathered, tw::DefaultSettingsText(), "10207.xml"));
}
BENCHMARK(BM_MergeEveryElement);

// The break-set panel's timer at its fastest sweep: one tick of 16 pixels.
void BM_BreakSetTick(benchmark::State& state) {
    tw::BreakSetModel panel;
    panel.SetUnit(tw::BreakField::Rest, tw::buMin);
    panel.SetUnit(tw::BreakField::Warning, tw::buMin);
    panel.SetMaximum(tw::BreakField::Warning, 54);
    panel.SetValue(tw::BreakField::Cycle, 55);
    panel.SetValue(tw::BreakField::Warning, 54);
    panel.SetValue(tw::BreakField::Rest, 1);
    panel.SetPanelWidth(479);
    for (auto _ : state)
        benchmark::DoNotOptimize(panel.Tick());
}
BENCHMARK(BM_BreakSetTick);

}  // namespace

BENCHMARK_MAIN();
