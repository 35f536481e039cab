// The long run of the outbox fault sequences (see helpers/outbox_faults.h); exits 1 when any
// sequence loses, doubles, crosses, replays or leaves a write, or does not settle.
//
//     outbox_soak [sequences = 10000] [seed = 1] [trace | all]
//
// trace: print what each failing sequence did; all: print every sequence.

#include "helpers/outbox_faults.h"

#include "core/network/current_subject.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace orva::test::outbox_faults;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int sequences = argc > 1 ? std::atoi(argv[1]) : 10000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoll(argv[2])) : 1u;
    const bool all = argc > 3 && std::strcmp(argv[3], "all") == 0;
    const bool trace = all || (argc > 3 && std::strcmp(argv[3], "trace") == 0);
    orva::core::setCurrentSubjectId(1);
    Findings findings;
    for (int i = 0; i < sequences; ++i) {
        QStringList log;
        const Findings one = runSequence(seed, i, trace ? &log : nullptr);
        findings += one;
        if (trace && (all || !one.clean()))
            std::printf("sequence %d:\n  %s\n", i, qPrintable(log.join(QStringLiteral("\n  "))));
    }
    orva::core::setCurrentSubjectId(std::nullopt);
    std::printf("seed %u, %s\n", seed, qPrintable(findings.summary()));
    return findings.clean() ? 0 : 1;
}
