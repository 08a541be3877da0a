/*
 * Gives the dataset code separate exception types over Error, so that a handler can catch one
 * kind, or all of them through the base.
 */
#pragma once

#include "platform/errors.h"

namespace kovalt {

class ElmDataSet : public Error
{
public:
    using Error::Error;
};

class ElmIndex : public Error
{
public:
    using Error::Error;
};

class ElmDataView : public Error
{
public:
    using Error::Error;
};

class ElmMasterDetailMap : public Error
{
public:
    using Error::Error;
};

class ElmLogicalExprs : public Error
{
public:
    using Error::Error;
};

class ElmHistory : public Error
{
public:
    using Error::Error;
};

} // namespace kovalt
