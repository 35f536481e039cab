#pragma once
// Turns a lab run into an upload and sends it; every outcome is a status, never an error.

#include "models/lab_run.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace orva::data {
class PhysicsApi;
}
namespace orva::experiments {
class LabExperiment;
}

namespace orva::features::lab {

enum class LabRunSaveStatus { saved, queued, dropped };

class LabRunRecorder {
public:
    LabRunRecorder(std::shared_ptr<data::PhysicsApi> api, std::function<void()> onSaved);

    // The parameter values in the experiment's parameter order, its results and the whole
    // seconds played.
    static models::LabRunUpload uploadOf(const experiments::LabExperiment& experiment,
                                         std::chrono::microseconds played);
    static bool worthUploading(std::chrono::microseconds played);

    // Stored: saved (and the on-saved callback); kept offline by the client: queued; refused or
    // failed: dropped, with one "[lab]" line.
    QCoro::Task<LabRunSaveStatus> save(QString slug, models::LabRunUpload upload) const;

private:
    std::shared_ptr<data::PhysicsApi> m_api;
    std::function<void()> m_onSaved;
};

} // namespace orva::features::lab
