#include "features/lab/controllers/lab_run_recorder.h"

#include "core/network/api_exception.h"
#include "data/physics_api.h"
#include "lab3d/experiments/kit/lab_experiment.h"

#include <QDebug>

namespace orva::features::lab {

LabRunRecorder::LabRunRecorder(std::shared_ptr<data::PhysicsApi> api, std::function<void()> onSaved)
    : m_api(std::move(api))
    , m_onSaved(std::move(onSaved)) {}

models::LabRunUpload LabRunRecorder::uploadOf(const experiments::LabExperiment& experiment,
                                              std::chrono::microseconds played) {
    models::LabRunUpload upload;
    const auto& values = experiment.values();
    for (const auto& param : experiment.params()) {
        const auto it = values.constFind(param.key);
        if (it != values.constEnd())
            upload.params[param.key.toStdString()] = experiments::labValueToJson(*it);
    }
    if (auto results = experiment.results())
        upload.results = std::move(*results);
    upload.durationSeconds = played.count() / 1'000'000;
    return upload;
}

bool LabRunRecorder::worthUploading(std::chrono::microseconds played) {
    return played >= std::chrono::seconds(10);
}

namespace {

QCoro::Task<LabRunSaveStatus> outcomeOf(QCoro::Task<bool> call, QString slug,
                                        std::function<void()> onSaved) {
    QString error;
    try {
        const bool stored = co_await std::move(call);
        if (!stored)
            co_return LabRunSaveStatus::queued;
        if (onSaved)
            onSaved();
        co_return LabRunSaveStatus::saved;
    } catch (const core::ApiException& e) {
        error = core::wire(e.code());
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("unknown error");
    }
    qDebug().noquote() << QStringLiteral("[lab] run of %1 dropped: %2").arg(slug, error);
    co_return LabRunSaveStatus::dropped;
}

} // namespace

QCoro::Task<LabRunSaveStatus> LabRunRecorder::save(QString slug,
                                                   models::LabRunUpload upload) const {
    // The call starts here and nothing waiting on it holds the api: the api belongs to the
    // provider graph, which fails a call still out when it goes. A copy kept by the waiting
    // coroutine would keep the api, and the wait inside it, alive for ever.
    auto call = m_api->saveLabRun(slug, std::move(upload));
    return outcomeOf(std::move(call), std::move(slug), m_onSaved);
}

} // namespace orva::features::lab
