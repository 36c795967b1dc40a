#pragma once

#include "LabelJobFixture.h"

#include "data/TDataModule_Library.h"

#include <QByteArray>
#include <QTemporaryDir>

// Label workers as the program runs them, on this process's test database: the data module open
// with company 1, the workers' messages going to the scripted Dialogs, no confirmation pause, and
// print files in a folder of the test's own (m_tmp). TearDown waits for every job to end (one
// still running after a minute is a fault) and puts all of it back.
class LabelWorkerFixture : public LabelJobFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    TDataModule_Library dm;
    QTemporaryDir m_tmp;

private:
    QByteArray m_antigo;
    QByteArray m_runtimeAntigo;
};
