// The core journeys in WebKit.
'use strict';

const { launchWebKit } = require('../support/engines/webkit');
const { coreJourneys } = require('../support/journeys');

coreJourneys('webkit', launchWebKit);
