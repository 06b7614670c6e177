// The keys of a console report and of each printer's part in it
// ("printers[].KEY"), sorted: what a fleet tool reads, whichever platform
// wrote it.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

inline std::vector<std::string> report_keys(const nlohmann::json &report)
{
    std::set<std::string> keys;
    if (!report.is_object())
        return {};
    for (auto it = report.begin(); it != report.end(); ++it)
        keys.insert(it.key());
    if (report.contains("printers") && report["printers"].is_array()) {
        for (const auto &p : report["printers"])
            for (auto it = p.begin(); it != p.end(); ++it)
                keys.insert("printers[]." + it.key());
    }
    return std::vector<std::string>(keys.begin(), keys.end());
}
